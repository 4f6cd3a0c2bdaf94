// The pointer events every input consumer agrees on: a finger (the mouse on a desktop) going
// down, moving and lifting, in screen pixels with the origin at the bottom-left and y up.
// The input module produces them; the UI canvas, the joystick and the game consume them.
#pragma once

#include <glm/vec2.hpp>

namespace sj {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
  int FingerId = 0;       // the mouse is finger 0
  glm::vec2 Position{0};  // pixels, bottom-left origin, y up
  PointerPhase Phase = PointerPhase::Down;
};

}  // namespace sj
