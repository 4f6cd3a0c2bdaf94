// A view the camera brain can show: a component that follows and looks at scene objects with
// damping, or stays where its parent or code put it. The game's follow and close-up cameras and
// the creator's camera editor are virtual cameras; the rig updates them before the brain.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera_state.h"

namespace sj {

// It places its own transform every frame: with a Follow target it keeps FollowOffset from it
// (or, with a CameraFraming beside it, frames the target at the framing's distance); with a
// LookAt target it turns toward it; otherwise its transform is left as it is (placed by its
// parent, or set by code such as the creator's camera editor).
class VirtualCamera : public Component {
 public:
  // The live camera is the enabled one with the highest priority; ties go to the one switched
  // on last.
  int Priority = 10;
  Ref<SceneObject> Follow;
  Ref<SceneObject> LookAt;
  LensSettings Lens;
  // Without a framing component: the world-space offset kept from the Follow target.
  glm::vec3 FollowOffset{0.f, 3.f, -6.f};
  // Per world axis, seconds (see DampFactor).
  glm::vec3 FollowDamping{1.f, 1.f, 1.f};
  glm::vec3 LookAtOffset{0.f};
  float LookAtDamping = 0.f;  // seconds
  // Seconds the brain takes to blend to this camera when it goes live; negative uses the
  // brain's DefaultBlendTime.
  float BlendInTime = -1.f;
  // Damping in real time rather than game time.
  bool IgnoreTimeScale = false;

  void SetFollow(Transform* target);
  void SetLookAt(Transform* target);
  // The placement computed in the last update.
  const CameraState& State() const { return state; }
  // Skip damping once, e.g. after the target was teleported.
  void SnapToTargets() { snapNext = true; }
  // When it was last switched on (for priority ties).
  std::uint64_t ActivationStamp() const { return activationStamp; }

  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: one rig update.
  void UpdateState(float scaledDeltaTime, float realDeltaTime);

 private:
  CameraState state;
  std::uint64_t activationStamp = 0;
  bool snapNext = true;
};

}  // namespace sj
