// The radial ground sensor around points of a square floor: where the missing floor lies, once
// per full circle, and how its circle shrinks off the floor and grows back on it.
#include "game/boxers/radial_ground_sensor.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "movement_test_support.h"

namespace sj {
namespace {

constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

class RadialGroundSensorTest : public ::testing::Test {
 protected:
  RadialGroundSensorTest() { arena.Step(); }

  // As the enemy brain makes it.
  RadialGroundSensor MakeSensor() {
    return RadialGroundSensor(arena.world, 3.f, 1.f, 18, arena.scene.Layers().Mask({"Floor"}));
  }
  static void Update(RadialGroundSensor& sensor, const glm::vec3& at, int count) {
    for (int i = 0; i < count; ++i) sensor.Update(at, kUp);
  }

  testing_support::MovementArena arena;
};

struct SensorCase {
  const char* name;
  glm::vec3 position;
  glm::vec3 direction;  // expected; zero for none
  bool everywhere;
};

class RadialGroundSensorCaseTest : public RadialGroundSensorTest,
                                   public ::testing::WithParamInterface<SensorCase> {};

TEST_P(RadialGroundSensorCaseTest, PointsTowardTheMissingFloorAfterAFullCircle) {
  const SensorCase& c = GetParam();
  RadialGroundSensor sensor = MakeSensor();
  Update(sensor, c.position, 18);
  const glm::vec3 d = sensor.NoGroundAverageLocalDirection();
  EXPECT_EQ(sensor.NoGroundEverywhere(), c.everywhere);
  if (c.direction == glm::vec3(0.f)) {
    EXPECT_EQ(d, glm::vec3(0.f));
    return;
  }
  EXPECT_NEAR(glm::length(d), 1.f, 1e-4f);
  EXPECT_NEAR(d.y, 0.f, 1e-4f);
  // Within the 20 degrees between two rays.
  EXPECT_GT(glm::dot(d, c.direction), std::cos(glm::radians(10.f)))
      << d.x << ", " << d.y << ", " << d.z;
}

const float kHalf = std::sqrt(0.5f);

// One unit from the right edge, the rays within about 70 degrees of +x miss (7 of 18).
INSTANTIATE_TEST_SUITE_P(
    RadialGroundPositions, RadialGroundSensorCaseTest,
    ::testing::Values(SensorCase{"InTheMiddle", {0, 0, 0}, {0, 0, 0}, false},
                      SensorCase{"OneFromTheRightEdge", {4, 0, 0}, {1, 0, 0}, false},
                      SensorCase{"OneFromTheNearEdge", {0, 0, -4}, {0, 0, -1}, false},
                      SensorCase{"InTheFarRightCorner", {4, 0, 4}, {kHalf, 0, kHalf}, false},
                      SensorCase{"OffTheFloor", {20, 0, 0}, {0, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadialGroundSensorTest, TheAnswerChangesOnlyWhenACircleEnds) {
  RadialGroundSensor sensor = MakeSensor();
  Update(sensor, {4, 0, 0}, 17);
  EXPECT_EQ(sensor.NoGroundAverageLocalDirection(), glm::vec3(0.f));
  Update(sensor, {4, 0, 0}, 1);
  EXPECT_NEAR(sensor.NoGroundAverageLocalDirection().x, 1.f, 1e-3f);

  Update(sensor, {0, 0, 0}, 17);  // moved to the middle: the old answer holds for a circle
  EXPECT_NEAR(sensor.NoGroundAverageLocalDirection().x, 1.f, 1e-3f);
  Update(sensor, {0, 0, 0}, 1);
  EXPECT_EQ(sensor.NoGroundAverageLocalDirection(), glm::vec3(0.f));
}

TEST_F(RadialGroundSensorTest, OffTheFloorTheCircleHalvesEveryRayAndGrowsBackOnIt) {
  RadialGroundSensor sensor = MakeSensor();
  Update(sensor, {20, 0, 0}, 18);
  ASSERT_TRUE(sensor.NoGroundEverywhere());
  EXPECT_FLOAT_EQ(sensor.CheckRadius(), 3.f);
  Update(sensor, {20, 0, 0}, 1);
  EXPECT_FLOAT_EQ(sensor.CheckRadius(), 1.5f);
  Update(sensor, {20, 0, 0}, 17);
  EXPECT_TRUE(sensor.NoGroundEverywhere());
  EXPECT_LT(sensor.CheckRadius(), 1e-4f);

  // Back on the floor near the right edge: the tiny circle finds floor all round, the next one
  // grows back to the radius, and the one after that sees the edge again.
  Update(sensor, {4, 0, 0}, 18);
  EXPECT_FALSE(sensor.NoGroundEverywhere());
  EXPECT_EQ(sensor.NoGroundAverageLocalDirection(), glm::vec3(0.f));
  EXPECT_LT(sensor.CheckRadius(), 1e-4f);
  Update(sensor, {4, 0, 0}, 18);
  EXPECT_NEAR(sensor.CheckRadius(), 3.f, 0.01f);
  Update(sensor, {4, 0, 0}, 18);
  EXPECT_NEAR(sensor.NoGroundAverageLocalDirection().x, 1.f, 0.02f);
}

}  // namespace
}  // namespace sj
