// The ear for camera shakes, on the main camera's object: the brain beside it lays the sum of
// every running impulse over the blended view. Without a listener the view never shakes.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace sj {

class CameraImpulseListener : public Component {
 public:
  float Gain = 1.f;

  // The summed shake now: a position offset in camera space and a turn in degrees.
  void Sample(glm::vec3& position, glm::vec3& rotationDegrees) const;
};

}  // namespace sj
