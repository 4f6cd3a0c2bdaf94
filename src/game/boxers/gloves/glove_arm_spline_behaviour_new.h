// GloveArmSplineBehaviourNew: the second stretching arm, a ready-made arm mesh bent along a
// three-point spline by a MeshStretchUtility. At rest the spline runs through the arm's bones, so
// the mesh is the boxer's arm; during a throw it blends to shoulder, flight path and glove. As
// the glove launcher's GloveArm it is shown while chosen; the launcher writes the throw's points
// and calls ManualUpdate every frame.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "game/boxers/gloves/glove_arm.h"
#include "platform/render/material.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class ArmTracker;
class MeshRenderer;
class MeshStretchUtility;

// Rules:
// - ManualUpdate does nothing while the arm belongs to another level than the one being played
//   (arms of levels built ahead stay still). An arm outside any level always updates.
// - Transition() runs 0 (on the bones) .. 1 (along the throw) and moves toward IsMoving by at
//   most TransitionSpeed() per second of game time.
// - A missing bone leaves its control point where it is; a missing stretcher only skips the bend.
// - Chosen, its object is on; put away, it is off and no longer moving. BeginThrow and EndThrow
//   set and clear IsMoving.
class GloveArmSplineBehaviourNew : public GloveArm {
 public:
  // The arm's bones the spline rests on; set by the launcher.
  Ref<sj::ArmTracker> ArmTracker;
  // The three control points of the arm's spline.
  Ref<SceneObject> SplineStart;
  Ref<SceneObject> SplineMiddle;
  Ref<SceneObject> SplineEnd;
  // Set at launch, cleared on arrival, death or when the arm is put away.
  bool IsMoving = false;

  void Select() override;
  void Deselect() override;
  void BeginThrow() override { IsMoving = true; }
  void EndThrow() override { IsMoving = false; }
  // Blends and bends the arm; once per frame.
  void ManualUpdate() override;
  // The arm mesh wears the boxer's material.
  void UpdateArmMaterial(const std::shared_ptr<Material>& material) override;
  // The throw's shape in world space (shoulder, a point of the flight path, glove); the
  // launcher writes it every frame of a throw.
  void UpdatePositions(const glm::vec3& splineStart, const glm::vec3& splineMiddle,
                       const glm::vec3& splineEnd) override;
  // Stored only: the bent mesh keeps its own thickness.
  void SetSplineScaleXMultiplier(float multiplier) { scaleXMultiplier = multiplier; }
  float ScaleXMultiplier() const { return scaleXMultiplier; }

  // The stretcher that bends the mesh and the mesh's renderer; when not set, the first ones on
  // this object or below it, found when created.
  void SetArm(MeshStretchUtility* stretcher);
  void SetMeshRenderer(MeshRenderer* renderer);
  MeshStretchUtility* Arm() const;

  float TransitionSpeed() const { return transitionSpeed; }
  void SetTransitionSpeed(float perSecond) { transitionSpeed = perSecond; }
  float Transition() const { return transition; }
  bool CanRefresh() const { return canRefresh; }
  // The level this arm belongs to (from the LevelInfo above it); 0 outside any level.
  std::int32_t CurrentLevel() const { return currentLevel; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool BelongsToPlayedLevel();
  void SetRendererEnabled(bool on);
  Routine AllowRefresh();

  glm::vec3 splineStart{0.f};
  glm::vec3 splineMiddle{0.f};
  glm::vec3 splineEnd{0.f};
  float transitionSpeed = 4.f;
  float transition = 0.f;
  Ref<MeshStretchUtility> arm;
  Ref<MeshRenderer> meshRenderer;
  bool canRefresh = false;
  float scaleXMultiplier = 1.f;
  std::int32_t currentLevel = 0;
};

}  // namespace sj
