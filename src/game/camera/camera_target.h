// Copies a target's position axis by axis (and optionally its rotation) after every frame's
// updates, so a virtual camera can follow a point that ignores some of the target's motion.
// Placed on scene objects by the scene and the templates.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class CameraTarget : public Component {
 public:
  Ref<SceneObject> Target;
  // A locked axis keeps this object's own coordinate.
  bool LockX = false;
  bool LockY = false;
  bool LockZ = false;
  bool FollowRotation = false;

  void SetTarget(Transform* target);

  void OnAfterFrame() override;
};

}  // namespace sj
