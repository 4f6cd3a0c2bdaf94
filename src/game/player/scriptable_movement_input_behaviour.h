// The character input on every boxer: movement set by code (the player controller, an enemy's
// brain) instead of read from a device. The boxer's movement controller reads it through the
// character-movement package's input interface; its jump query always answers false.
#pragma once

#include <glm/vec2.hpp>

#include "platform/physics/character_movement.h"
#include "platform/core/component.h"

namespace sj {

class ScriptableMovementInputBehaviour : public Component, public ICharacterInput {
 public:
  // x horizontal, y vertical.
  void SetMovementDirection(glm::vec2 movementDirection);

  float GetHorizontalMovementInput() const override { return horizontalInput; }
  float GetVerticalMovementInput() const override { return verticalInput; }
  bool IsJumpKeyPressed() const override { return isJumping; }

  // Part of the package's input interface; a scripted input has nothing to start or stop.
  void StartMoving() {}
  void StopMoving() {}
  void Jump() {}

 private:
  float horizontalInput = 0.f;
  float verticalInput = 0.f;
  bool isJumping = false;  // never set: boxers do not jump
};

}  // namespace sj
