// Copies a target's position axis by axis, plus a fixed offset (none unless set), and optionally
// its rotation, after every frame's updates: a virtual camera follows a point that ignores some of
// the target's motion, and AnchorToObjectBehaviour (boxers/) keeps a hit effect on its glove.
#pragma once

#include <glm/vec3.hpp>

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
  glm::vec3 Offset() const { return offset; }

  // Snaps to the target plus the offset; nothing without a target.
  void UpdatePosition();

  void OnAfterFrame() override { UpdatePosition(); }

 protected:
  glm::vec3 offset{0.f};
};

}  // namespace sj
