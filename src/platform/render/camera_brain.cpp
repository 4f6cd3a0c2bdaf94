/*
 * Picks the live virtual camera on each rig update, eases from the old view to its state and
 * writes the result to the transform and Camera beside it. UpdateBrain chooses and blends, then
 * ApplyToCamera lays the shake on top. The unshaken view stays in output, so a shake never leaks
 * into a later blend. Virtual cameras must have computed their states before UpdateBrain runs.
 */
#include "platform/render/camera_brain.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_impulse_listener.h"
#include "platform/render/camera_rig.h"
#include "platform/render/virtual_camera.h"

namespace sj {

namespace {

// Weight 0 gives a and 1 gives b: fields of view 60 and 40 at w = 0.25 mix to 55.
CameraState Mix(const CameraState& a, const CameraState& b, float w) {
  CameraState out;
  out.Position = a.Position + (b.Position - a.Position) * w;
  out.Rotation = glm::normalize(glm::slerp(a.Rotation, b.Rotation, w));
  out.Lens.FieldOfView = a.Lens.FieldOfView + (b.Lens.FieldOfView - a.Lens.FieldOfView) * w;
  return out;
}

}  // namespace

void CameraBrain::OnEnabled() { CameraRig::Of(GetScene()).Register(*this); }

void CameraBrain::OnDisabled() {
  // GetModule rather than Of, so that disabling a brain never creates a rig.
  if (auto* rig = GetScene().GetModule<CameraRig>()) rig->Unregister(*this);
}

float CameraBrain::BlendProgress() const {
  if (!blending || blendDuration <= 0.f) return 1.f;
  return std::clamp(blendElapsed / blendDuration, 0.f, 1.f);
}

void CameraBrain::UpdateBrain(const std::vector<VirtualCamera*>& cameras, float scaledDeltaTime,
                              float realDeltaTime) {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* c : cameras) {
    if (!c->IsActiveAndEnabled()) continue;
    // Of two cameras at priority 10 with stamps 3 and 5, the one stamped 5 wins.
    if (!live || c->Priority > live->Priority ||
        (c->Priority == live->Priority && c->ActivationStamp() > live->ActivationStamp()))
      live = c;
  }
  const float dt = IgnoreTimeScale ? realDeltaTime : scaledDeltaTime;
  VirtualCamera* previous = active.Get();
  if (live != previous) {
    active = Ref<VirtualCamera>(live);
    // A negative BlendInTime means the brain's default; 0 cuts.
    const float time = live && live->BlendInTime >= 0.f ? live->BlendInTime : DefaultBlendTime;
    // Without an earlier output there is nothing to blend from, so the first camera cuts.
    if (live && hasOutput && time > 0.f) {
      // A camera still running is blended from live; an interrupted blend or a camera that
      // went away is blended from the view as it was.
      const bool previousRuns = previous && previous->IsActiveAndEnabled() && !blending;
      blendFrom = previousRuns ? Ref<VirtualCamera>(previous) : Ref<VirtualCamera>();
      // Taken even when the old camera still runs, because it may be switched off during the
      // blend.
      blendSnapshot = output;
      blendElapsed = 0.f;
      blendDuration = time;
      blending = true;
    } else {
      blending = false;
    }
    OnCameraActivated.Raise(previous, live);
  }
  if (!live) {
    // With no live camera the last view holds while shakes play on.
    ApplyToCamera(hasOutput ? output : CameraState{});
    return;
  }
  CameraState view = live->State();
  if (blending) {
    // The switching update already counts: with dt 0.5 a 2 second blend starts at 0.25 before the
    // ease.
    blendElapsed += dt;
    if (blendElapsed >= blendDuration) {
      blending = false;
      blendFrom.Reset();
    } else {
      const VirtualCamera* from = blendFrom.Get();
      const CameraState& start = from && from->IsActiveAndEnabled() ? from->State() : blendSnapshot;
      view = Mix(start, view, EaseValue(BlendEase, blendElapsed / blendDuration));
    }
  }
  output = view;
  hasOutput = true;
  ApplyToCamera(output);
}

void CameraBrain::ApplyToCamera(const CameraState& view) {
  Transform& t = GetTransform();
  glm::vec3 basePosition = view.Position;
  glm::quat baseRotation = view.Rotation;
  if (!hasOutput) {
    // No virtual camera yet: the transform is the view, less the shake laid on it last time.
    baseRotation = glm::normalize(t.Rotation() * glm::inverse(appliedShakeTurn));
    basePosition = t.Position() - appliedShakeOffset;
  }
  glm::vec3 shakePosition(0.f), shakeDegrees(0.f);
  if (auto* listener = GetComponent<CameraImpulseListener>();
      listener && listener->IsActiveAndEnabled())
    listener->Sample(shakePosition, shakeDegrees);
  appliedShakeOffset = baseRotation * shakePosition;
  appliedShakeTurn = EulerDegrees(shakeDegrees);
  t.SetPositionAndRotation(basePosition + appliedShakeOffset,
                           glm::normalize(baseRotation * appliedShakeTurn));
  // Until a virtual camera has supplied a view, the Camera keeps its own field of view.
  if (!hasOutput) return;
  if (auto* camera = GetComponent<Camera>()) camera->FieldOfView = view.Lens.FieldOfView;
}

}  // namespace sj
