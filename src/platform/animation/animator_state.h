// A state of an animator layer: a named motion with a playback speed, optionally scaled by a
// float parameter. A state with no motion is empty and lets the layers below it show through.
#pragma once

#include <string>

#include "platform/animation/animator_motion.h"
#include "platform/animation/animator_parameter.h"

namespace sj {

struct AnimatorState {
  std::string Name;
  AnimatorMotion Motion;       // None = an empty state (lets lower layers through)
  float Speed = 1.f;           // multiplies the animator's speed
  ParameterId SpeedParameter;  // when set, a float parameter multiplies the speed too
};

}  // namespace sj
