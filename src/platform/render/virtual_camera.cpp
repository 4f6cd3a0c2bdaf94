/*
 * Computes a camera pose from an optional follow target and an optional look-at target, and keeps
 * it in state together with the lens. Enabling takes a new activation stamp, seeds state from the
 * transform and registers with the scene's CameraRig; disabling unregisters. UpdateState then
 * starts from the current transform, moves it, turns it and writes the result back.
 */
#include "platform/render/virtual_camera.h"

#include <glm/geometric.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera_damping.h"
#include "platform/render/camera_framing.h"
#include "platform/render/camera_rig.h"

namespace sj {

namespace {

float Aspect(Scene& scene) {
  const ScreenInfo& s = Screen(scene);
  return s.Height > 0 ? static_cast<float>(s.Width) / static_cast<float>(s.Height) : 1.f;
}

}  // namespace

void VirtualCamera::SetFollow(Transform* target) {
  Follow = target ? Ref<SceneObject>(&target->Object()) : Ref<SceneObject>();
}

void VirtualCamera::SetLookAt(Transform* target) {
  LookAt = target ? Ref<SceneObject>(&target->Object()) : Ref<SceneObject>();
}

void VirtualCamera::OnEnabled() {
  CameraRig& rig = CameraRig::Of(GetScene());
  activationStamp = rig.NextActivationStamp();
  snapNext = true;  // a camera switched on starts where its targets put it
  state.Position = GetTransform().Position();
  state.Rotation = GetTransform().Rotation();
  state.Lens = Lens;
  rig.Register(*this);
}

void VirtualCamera::OnDisabled() {
  if (auto* rig = GetScene().GetModule<CameraRig>()) rig->Unregister(*this);
}

void VirtualCamera::UpdateState(float scaledDeltaTime, float realDeltaTime) {
  const float dt = IgnoreTimeScale ? realDeltaTime : scaledDeltaTime;
  // The request to snap is used up by one update; later ones are damped until the camera is
  // enabled again.
  const bool snap = snapNext;
  snapNext = false;
  Transform& t = GetTransform();
  glm::vec3 position = t.Position();
  glm::quat rotation = t.Rotation();
  const SceneObject* follow = Follow.Get();
  const SceneObject* lookAt = LookAt.Get();
  if (follow) {
    const glm::vec3 target = follow->GetTransform().Position();
    // An active CameraFraming takes over the positioning, and FollowOffset then has no effect. It
    // is given the rotation from before the look-at turn below.
    auto* framing = GetComponent<CameraFraming>();
    if (framing && framing->IsActiveAndEnabled())
      position = framing->Frame(position, rotation, target + framing->TrackedObjectOffset,
                                Lens.FieldOfView, Aspect(GetScene()), dt, snap);
    else
      position += Damp(target + FollowOffset - position, FollowDamping, dt, snap);
  }
  if (lookAt) {
    // Measured from the position just computed, so the aim matches where the camera ends up in
    // this update.
    const glm::vec3 toward = lookAt->GetTransform().Position() + LookAtOffset - position;
    // Within about 0.00001 units of the target there is no usable direction, so the rotation is
    // kept.
    if (glm::dot(toward, toward) > 1e-10f) {
      const glm::quat wanted = LookRotation(toward);
      rotation = snap ? wanted
                      : glm::normalize(glm::slerp(rotation, wanted, DampFactor(LookAtDamping, dt)));
    }
  }
  // With no target the transform is left untouched, and state simply mirrors it.
  if (follow || lookAt) t.SetPositionAndRotation(position, rotation);
  state.Position = position;
  state.Rotation = rotation;
  state.Lens = Lens;
}

}  // namespace sj
