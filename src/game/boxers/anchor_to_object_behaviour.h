// Keeps an object at a fixed offset from a target (axis by axis, optionally with its rotation).
// The offset is measured when the component is created with a target already set; one added by
// code and given its target afterwards sits on the target. The glove's hit effects add it and
// snap it at once with UpdatePosition.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class AnchorToObjectBehaviour : public Component {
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

  void OnCreated() override;
  void OnAfterFrame() override { UpdatePosition(); }

 private:
  glm::vec3 offset{0.f};
};

}  // namespace sj
