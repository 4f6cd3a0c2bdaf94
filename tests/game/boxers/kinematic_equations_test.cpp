// Launch data of a ballistic throw through an apex height.
#include "game/boxers/kinematic_equations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sj {
namespace {

TEST(KinematicEquationsTest, ThrowOverTenUnitsThroughAnApexOfFive) {
  const auto data = KinematicEquations::CalculateLaunchData({0, 0, 0}, {10, 0, 0}, 5.f, -10.f);
  EXPECT_NEAR(data.InitialVelocity.x, 5.f, 1e-5f);
  EXPECT_NEAR(data.InitialVelocity.y, 10.f, 1e-5f);
  EXPECT_NEAR(data.InitialVelocity.z, 0.f, 1e-5f);
  EXPECT_NEAR(data.TimeToTarget, 2.f, 1e-5f);
  EXPECT_EQ(data.ToString(), "Initial velocity: (5.00, 10.00, 0.00) Time: 2");
}

TEST(KinematicEquationsTest, AThrowFromAboveFallsFurtherThanItRises) {
  // From 5 up to an apex 5 above, then down 10 to the ground: 1 s up, sqrt(2) s down.
  const auto data = KinematicEquations::CalculateLaunchData({0, 5, 0}, {0, 0, 12}, 5.f, -10.f);
  EXPECT_NEAR(data.TimeToTarget, 1.f + std::sqrt(2.f), 1e-5f);
  EXPECT_NEAR(data.InitialVelocity.y, 10.f, 1e-5f);
  EXPECT_NEAR(data.InitialVelocity.z, 12.f / data.TimeToTarget, 1e-5f);
}

TEST(KinematicEquationsTest, InconsistentInputsGiveNonNumbers) {
  // A destination above the apex, and gravity pulling upward.
  EXPECT_TRUE(std::isnan(
      KinematicEquations::CalculateLaunchData({0, 0, 0}, {10, 8, 0}, 5.f, -10.f).TimeToTarget));
  EXPECT_TRUE(std::isnan(
      KinematicEquations::CalculateLaunchData({0, 0, 0}, {10, 0, 0}, 5.f, 10.f).TimeToTarget));
}

}  // namespace
}  // namespace sj
