// The brain on the main camera's object, beside its Camera: it shows the live virtual camera
// (highest priority, ties to the latest switched on), blends to a new one with an ease, and lays
// the shake of a CameraImpulseListener on the same object over the result.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/ease.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/render/camera_state.h"

namespace sj {

class VirtualCamera;

// A change of live camera blends position, rotation and field of view over the new camera's
// blend time, from the old camera while it still runs, otherwise from the view as it was.
class CameraBrain : public Component {
 public:
  float DefaultBlendTime = 2.f;  // seconds; 0 cuts
  Ease BlendEase = Ease::InOutSine;
  // Blends in real time rather than game time.
  bool IgnoreTimeScale = false;
  // Raised when the live camera changes (from may be null).
  Event<VirtualCamera*, VirtualCamera*> OnCameraActivated;

  VirtualCamera* ActiveVirtualCamera() const { return active.Get(); }
  bool IsBlending() const { return blending; }
  // How far the current blend has run, 0..1 before the ease; 1 when not blending.
  float BlendProgress() const;
  // The view before any shake.
  const CameraState& OutputState() const { return output; }

  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: one rig update over the rig's cameras.
  void UpdateBrain(const std::vector<VirtualCamera*>& cameras, float scaledDeltaTime,
                   float realDeltaTime);

 private:
  void ApplyToCamera(const CameraState& view);

  Ref<VirtualCamera> active;
  Ref<VirtualCamera> blendFrom;  // live source of the blend, if it still runs
  CameraState blendSnapshot;     // the view when the blend began
  CameraState output;
  glm::vec3 appliedShakeOffset{0.f};  // world offset laid on the transform last update
  glm::quat appliedShakeTurn{1.f, 0.f, 0.f, 0.f};
  float blendElapsed = 0.f;
  float blendDuration = 0.f;
  bool blending = false;
  bool hasOutput = false;
};

}  // namespace sj
