// GloveArmSplineBehaviour: the first stretching arm, a tube extruded along a three-point spline
// from the shoulder through the glove's flight path to the glove. As the glove launcher's
// GloveArm its object is on only during a throw, and the launcher moves its points every frame.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "game/boxers/gloves/glove_arm.h"
#include "platform/render/material.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class MeshRenderer;
class SplineTubeMesh;

// Rules:
// - The tube generator is the SplineTubeMesh on this object or below it, found when created;
//   its automatic refresh is off except while a throw is shown. Its renderer's slot 0 dresses
//   the tube, slots 1 and 2 the start and end caps; its extrusion's ScaleX is the thickness.
// - Each enabling hides the stale tube of the last throw (MeshParent at scale zero) and shows
//   the new one 0.1 s (game time) later, once the generator has rebuilt it.
// - Chosen, it stays off until a throw begins; put away or at the end of a throw it goes off.
class GloveArmSplineBehaviour : public GloveArm {
 public:
  // The three control points of the tube's spline.
  Ref<SceneObject> SplineStart;
  Ref<SceneObject> SplineMiddle;
  Ref<SceneObject> SplineEnd;
  // Where the tube's mesh hangs; scaled to zero while the tube is stale.
  Ref<SceneObject> MeshParent;

  void Select() override {}
  void Deselect() override;
  void BeginThrow() override;
  void EndThrow() override;
  // Moves the three control points to world positions.
  void UpdatePositions(const glm::vec3& splineStart, const glm::vec3& splineMiddle,
                       const glm::vec3& splineEnd) override;
  // The generator refreshes on its own while the tube shows.
  void ManualUpdate() override {}
  // The tube and both caps wear the boxer's material.
  void UpdateArmMaterial(const std::shared_ptr<Material>& material) override;
  // Multiplies the tube's thickness (every call multiplies again).
  void SetSplineScaleXMultiplier(float multiplier);

  // The last multiplier given; 1 until one is.
  float ScaleXMultiplier() const { return scaleXMultiplier; }
  // False from enabling until the routine that shows the tube has started.
  bool CanRefresh() const { return canRefresh; }
  // The tube generator, or null when none was found.
  SplineTubeMesh* Generator() const;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  SplineTubeMesh* FindGenerator();
  MeshRenderer* TubeRenderer() const;
  void SetMeshParentScale(float scale);
  Routine ShowTubeWhenBuilt();

  Ref<SplineTubeMesh> generator;
  bool canRefresh = false;
  float scaleXMultiplier = 1.f;
};

}  // namespace sj
