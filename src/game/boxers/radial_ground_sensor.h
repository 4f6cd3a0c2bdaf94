// Finds in which directions the floor ends around a point: one downward ray per update, stepping
// around a circle, with the answer refreshed once per full circle. The enemy brain owns one and
// steers away from NoGroundAverageLocalDirection.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/layers.h"

namespace sj {

class PhysicsWorld;

// While every ray of a circle misses (the sensor is off the floor), the circle halves at every
// ray until floor is found again, then grows back toward the radius by 30 % of the gap per ray.
class RadialGroundSensor {
 public:
  // A partition below 1 counts as 1. The world must outlive the sensor.
  RadialGroundSensor(PhysicsWorld& world, float radius, float raycastDistance,
                     int circlePartition, LayerMask groundLayer);

  // Casts the next ray of the circle around sensorPosition, from 0.2 above it along
  // -localUpVector.
  void Update(const glm::vec3& sensorPosition, const glm::vec3& localUpVector);

  // Unit mean of the offsets whose rays missed in the last full circle, from the sensor toward
  // the missing floor; zero when every ray found floor (and before the first circle ends).
  glm::vec3 NoGroundAverageLocalDirection() const { return noGroundAverageLocalDirection; }
  // Every ray of the last full circle missed.
  bool NoGroundEverywhere() const { return noGroundEverywhere; }
  float CheckRadius() const { return checkRadius; }

 private:
  PhysicsWorld* world;
  float radius;
  float raycastDistance;
  int circlePartition;
  LayerMask groundLayer;
  glm::vec3 localRaycastPoint;  // offset of the last (at first, the next) ray
  glm::vec3 rayDirection;       // unit heading of the next ray
  glm::quat rotationStep;  // one partition about the world vertical, applied after every ray
  std::vector<glm::vec3> noGroundDirections;
  int stepsCounter = 0;
  glm::vec3 noGroundAverageLocalDirection{0.f};
  bool noGroundEverywhere = false;
  float checkRadius;
};

}  // namespace sj
