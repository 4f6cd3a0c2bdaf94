// TargetManager: the transform that endless generation and distance-based clearing measure
// against (the player, usually), one per scene.
#pragma once

#include "game/core/singleton_component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sj {

class TargetManager : public SingletonComponent<TargetManager> {
 public:
  // Set on the component.
  Ref<SceneObject> _target;

  // The target's transform, or null when none is set (or it is gone).
  Transform* Target() const {
    SceneObject* target = _target.Get();
    return target ? &target->GetTransform() : nullptr;
  }
};

}  // namespace sj
