/*
 * Rewrites this object's position from the target held in a Ref, mixing in its own coordinates on
 * locked axes.
 */
#include "game/camera/camera_target.h"

#include "platform/core/scene_object.h"

namespace sj {

void CameraTarget::SetTarget(Transform* target) {
  // Null empties the reference, after which OnAfterFrame leaves this object where it is.
  Target = Ref<SceneObject>(target ? &target->Object() : nullptr);
}

void CameraTarget::OnAfterFrame() {
  SceneObject* target = Target.Get();
  if (!target) return;
  Transform& own = GetTransform();
  const glm::vec3 current = own.Position();
  const glm::vec3 t = target->GetTransform().Position();
  own.SetPosition({LockX ? current.x : t.x, LockY ? current.y : t.y, LockZ ? current.z : t.z});
  if (FollowRotation) own.SetRotation(target->GetTransform().Rotation());
}

}  // namespace sj
