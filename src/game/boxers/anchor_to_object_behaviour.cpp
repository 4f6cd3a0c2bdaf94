/*
 * Measures the offset to the target at creation, then reapplies it after each frame or on demand.
 */
#include "game/boxers/anchor_to_object_behaviour.h"

#include "platform/core/scene_object.h"

namespace sj {

void AnchorToObjectBehaviour::SetTarget(Transform* target) {
  Target = Ref<SceneObject>(target ? &target->Object() : nullptr);
}

void AnchorToObjectBehaviour::OnCreated() {
  SceneObject* target = Target.Get();
  if (!target) return;
  // The offset is a plain difference of positions and is not turned with the target: an object 2
  // above it stays 2 above when the target rotates.
  offset = GetTransform().Position() - target->GetTransform().Position();
}

void AnchorToObjectBehaviour::UpdatePosition() {
  SceneObject* target = Target.Get();
  if (!target) return;
  Transform& own = GetTransform();
  const glm::vec3 current = own.Position();
  const glm::vec3 p = target->GetTransform().Position() + offset;
  own.SetPosition({LockX ? current.x : p.x, LockY ? current.y : p.y, LockZ ? current.z : p.z});
  if (FollowRotation) own.SetRotation(target->GetTransform().Rotation());
}

}  // namespace sj
