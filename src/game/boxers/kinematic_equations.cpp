/*
 * Splits a throw into a rise to the apex and a drop to the destination, and adds both times to get
 * the horizontal speed.
 */
#include "game/boxers/kinematic_equations.h"

#include <cmath>
#include <cstdio>

namespace sj {

std::string KinematicEquations::LaunchData::ToString() const {
  char text[160];
  std::snprintf(text, sizeof text, "Initial velocity: (%.2f, %.2f, %.2f) Time: %g",
                InitialVelocity.x, InitialVelocity.y, InitialVelocity.z, TimeToTarget);
  return text;
}

KinematicEquations::LaunchData KinematicEquations::CalculateLaunchData(const glm::vec3& origin,
                                                                       const glm::vec3& destination,
                                                                       float height,
                                                                       float gravity) {
  const glm::vec3 horizontal(destination.x - origin.x, 0.f, destination.z - origin.z);
  // With gravity -10, height 5 and a destination level with the origin, rise and drop take 1 each
  // and the upward speed is 10; a horizontal distance of 4 over time 2 gives speed 2.
  const float timeUp = std::sqrt(-2.f * height / gravity);
  const float timeDown = std::sqrt(2.f * (destination.y - origin.y - height) / gravity);
  // Negative gravity gives -1, which the negation below turns into an upward launch.
  const float pullSign = gravity >= 0.f ? 1.f : -1.f;
  const glm::vec3 vertical = glm::vec3(0, 1, 0) * std::sqrt(-2.f * gravity * height) * -pullSign;
  const float time = timeUp + timeDown;
  return {horizontal / time + vertical, time};
}

}  // namespace sj
