/*
 * Moves a pivot onto the animated body and blends its forward direction toward the target.
 * OnCreated must run first, since OnAfterFrame uses the pivot pointer unchecked. A missing target
 * or body, or a dead boxer, leaves position and rotation untouched.
 */
#include "game/camera/third_person_camera_behaviour.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/scene.h"

namespace sj {
namespace {

// About 0.01 of the way per frame at 60 frames per second, scaled by the frame time so a turn
// takes the same time at any frame rate.
constexpr float kTurnPerFrameAt60 = 0.01f;

Transform* TransformOf(const Ref<SceneObject>& object) {
  SceneObject* o = object.Get();
  return o ? &o->GetTransform() : nullptr;
}

}  // namespace

void ThirdPersonCameraBehaviour::SetTarget(Transform* target) {
  Target = Ref<SceneObject>(target ? &target->Object() : nullptr);
}

Transform* ThirdPersonCameraBehaviour::TargetTransform() const { return TransformOf(Target); }

Transform* ThirdPersonCameraBehaviour::FollowCameraTransform() const {
  return TransformOf(FollowCamera);
}

void ThirdPersonCameraBehaviour::SetAnimatedBody(Transform* body) {
  animatedBody = Ref<SceneObject>(body ? &body->Object() : nullptr);
}

Transform* ThirdPersonCameraBehaviour::AnimatedBody() const { return TransformOf(animatedBody); }

void ThirdPersonCameraBehaviour::OnCreated() { pivot = &GetTransform(); }

void ThirdPersonCameraBehaviour::OnAfterFrame() {
  Transform* target = TargetTransform();
  Transform* body = AnimatedBody();
  if (!target || !body) return;
  if (IsBoxerAlive && !IsBoxerAlive()) return;

  const glm::vec3 t = target->Position();
  // Read before the pivot moves and used in place of the target's own height, so a taller or
  // shorter target does not tilt the pivot.
  const float height = pivot->Position().y;
  const glm::vec3 bodyPosition = body->Position();
  pivot->SetPosition(bodyPosition);

  const glm::vec3 toTarget = glm::vec3(t.x, height, t.z) - bodyPosition;
  const float factor = std::clamp(GetTime().DeltaTime() * kTurnPerFrameAt60 * 60.f, 0.f, 1.f);
  const glm::vec3 forward = pivot->Forward();
  // The offset is not normalized, so a farther target turns the pivot faster. With forward
  // (0,0,1), offset (5,0,0) and factor 0.01 the result is (0.05,0,0.99), about 3 degrees.
  const glm::vec3 turned = forward + (toTarget - forward) * factor;
  // A near-zero vector has no direction to build a rotation from; the old rotation stays, though
  // the pivot has already moved.
  if (glm::dot(turned, turned) < 1e-12f) return;
  pivot->SetRotation(LookRotation(turned));
}

}  // namespace sj
