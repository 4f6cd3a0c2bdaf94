/*
 * Samples the floor with one ray per Update and collects the offsets that missed. When
 * circlePartition rays are done, the misses are reduced to one direction and a flag, and the list
 * starts again. That flag then decides whether the following rays shrink or widen the circle, so
 * each circle's result shapes the next.
 */
#include "game/boxers/radial_ground_sensor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/physics/physics_world.h"
#include "platform/core/transform.h"

namespace sj {

namespace {
constexpr float kRayRise = 0.2f;
constexpr float kShrink = 0.5f;
constexpr float kRegrowth = 0.3f;
constexpr float kNoDirection = 1e-4f;
}  // namespace

// The step divides by the member, already raised to at least 1, because the parameter of the same
// name may still be 0. A partition of 8 gives 45 degrees per ray.
RadialGroundSensor::RadialGroundSensor(PhysicsWorld& world, float radius, float raycastDistance,
                                       int circlePartition, LayerMask groundLayer)
    : world(&world),
      radius(radius),
      raycastDistance(raycastDistance),
      circlePartition(std::max(circlePartition, 1)),
      groundLayer(groundLayer),
      localRaycastPoint(radius, 0.f, 0.f),
      rayDirection(1.f, 0.f, 0.f),
      rotationStep(EulerDegrees({0.f, 360.f / static_cast<float>(this->circlePartition), 0.f})),
      checkRadius(radius) {
  noGroundDirections.reserve(static_cast<std::size_t>(this->circlePartition));
}

void RadialGroundSensor::Update(const glm::vec3& sensorPosition, const glm::vec3& localUpVector) {
  ++stepsCounter;
  // The flag changes only when a circle ends, so after a full miss the whole next circle keeps
  // halving: radius 1 with 8 rays goes 0.5, 0.25 and on to 1/256.
  if (noGroundEverywhere)
    checkRadius *= kShrink;
  else
    checkRadius += (radius - checkRadius) * kRegrowth;

  localRaycastPoint = rayDirection * checkRadius;

  const glm::vec3 origin = sensorPosition + localRaycastPoint + localUpVector * kRayRise;
  if (!world->Raycast(origin, -localUpVector, raycastDistance, groundLayer))
    noGroundDirections.push_back(localRaycastPoint);

  if (stepsCounter >= circlePartition) {
    glm::vec3 sum(0.f);
    float total = 0.f;
    for (const glm::vec3& direction : noGroundDirections) {
      sum += direction;
      total += glm::length(direction);
    }
    // Misses all round cancel out to rounding noise, which has no direction worth steering by.
    const float sumLength = glm::length(sum);
    // The threshold scales with the summed lengths, so it works for shrunken circles too. With no
    // misses both sides are 0, the test fails and nothing is divided by zero.
    noGroundAverageLocalDirection =
        sumLength > kNoDirection * total ? sum / sumLength : glm::vec3(0.f);
    noGroundEverywhere = static_cast<int>(noGroundDirections.size()) == circlePartition;
    noGroundDirections.clear();
    stepsCounter = 0;
  }

  // Turned as a unit vector: an offset shrunk to nothing off the floor would lose its heading.
  rayDirection = glm::normalize(rotationStep * rayDirection);
}

}  // namespace sj
