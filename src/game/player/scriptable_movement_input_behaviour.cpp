/*
 * Keeps the last direction as given, neither clamped nor normalised, until the next call.
 */
#include "game/player/scriptable_movement_input_behaviour.h"

namespace sj {

void ScriptableMovementInputBehaviour::SetMovementDirection(glm::vec2 movementDirection) {
  horizontalInput = movementDirection.x;
  verticalInput = movementDirection.y;
}

}  // namespace sj
