#include "game/camera/camera_target.h"

#include "platform/core/scene_object.h"

namespace sj {

void CameraTarget::SetTarget(Transform* target) {
  // Null empties the reference, after which OnAfterFrame leaves this object where it is.
  Target = Ref<SceneObject>(target ? &target->Object() : nullptr);
}

void CameraTarget::UpdatePosition() {
  SceneObject* target = Target.Get();
  if (!target) return;
  Transform& own = GetTransform();
  const glm::vec3 current = own.Position();
  const glm::vec3 p = target->GetTransform().Position() + offset;
  own.SetPosition({LockX ? current.x : p.x, LockY ? current.y : p.y, LockZ ? current.z : p.z});
  if (FollowRotation) own.SetRotation(target->GetTransform().Rotation());
}

}  // namespace sj
