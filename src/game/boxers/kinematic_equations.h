// Launch velocity of a ballistic throw through a given apex height: a small utility kept beside
// the spline mover for throws that fly under gravity instead of along a curve.
#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace sj {

struct KinematicEquations {
  struct LaunchData {
    glm::vec3 InitialVelocity{0.f};
    float TimeToTarget = 0.f;
    // "Initial velocity: (x, y, z) Time: t".
    std::string ToString() const;
  };

  // gravity is negative for a downward pull; height is the apex above the origin and must be at
  // least the destination's height above the origin. Inconsistent inputs (a destination above
  // the apex, gravity of the wrong sign) give non-numbers.
  static LaunchData CalculateLaunchData(const glm::vec3& origin, const glm::vec3& destination,
                                        float height, float gravity);
};

}  // namespace sj
