/*
 * Checks how the time scale eases towards a target while the physics step is scaled along with it,
 * and how a level start resets that target. The fixture puts a LevelManager and a TimeScaleManager
 * in one scene; the tests set TargetTimeScale, run frames and read the result back from the
 * scene's Time.
 */
#include "game/core/time_scale_manager.h"

#include <gtest/gtest.h>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;

class TimeScaleManagerTest : public testing::Test {
 protected:
  Scene scene;
  Time& time = scene.GetTime();
  LevelManager& level = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  TimeScaleManager& manager =
      scene.CreateObject("Time Scale Manager").AddComponent<TimeScaleManager>();
};

TEST_F(TimeScaleManagerTest, EachFrameClosesAFifthOfTheGapAndThePhysicsStepFollows) {
  manager.TargetTimeScale = 0.2f;
  scene.RunFrame(kFrame);
  // From 1 the gap to 0.2 is 0.8, and a fifth of it is 0.16, which leaves 0.84. The next frame
  // closes a fifth of 0.64, or 0.128, and gives 0.712.
  EXPECT_FLOAT_EQ(time.TimeScale(), 0.84f);
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.84f * 0.02f);
  scene.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(time.TimeScale(), 0.712f);
  EXPECT_FLOAT_EQ(time.FixedDeltaTime(), 0.712f * 0.02f);
  for (int i = 0; i < 120; ++i) scene.RunFrame(kFrame);
  EXPECT_NEAR(time.TimeScale(), 0.2f, 1e-5f);
  EXPECT_NEAR(time.FixedDeltaTime(), 0.004f, 1e-6f);
}

TEST_F(TimeScaleManagerTest, PhysicsStepsPerRealSecondStayTheSameInSlowMotion) {
  manager.TargetTimeScale = 0.2f;
  for (int i = 0; i < 120; ++i) scene.RunFrame(kFrame);
  const long long before = time.PhysicsStepCount();
  for (int i = 0; i < 60; ++i) scene.RunFrame(kFrame);
  // Sixty frames at scale 0.2 are 0.2 s of game time, and steps of 0.004 s fit into that 50 times,
  // as many as 0.02 s steps in a second at full speed.
  EXPECT_NEAR(static_cast<double>(time.PhysicsStepCount() - before), 50.0, 1.0);
}

TEST_F(TimeScaleManagerTest, AtScaleZeroTheStepLengthIsKept) {
  manager.TargetTimeScale = 0.5f;
  scene.RunFrame(kFrame);
  const float step = time.FixedDeltaTime();
  manager.TargetTimeScale = 0;
  // Easing only approaches zero, so the scale is set directly. Following it would make the step
  // length zero as well, so the last nonzero step has to stay.
  time.SetTimeScale(0);
  scene.RunFrame(kFrame);
  EXPECT_EQ(time.TimeScale(), 0);
  EXPECT_EQ(time.FixedDeltaTime(), step);
}

TEST_F(TimeScaleManagerTest, ALevelStartSetsTheTargetBackToOneWhileEnabled) {
  scene.RunFrame(kFrame);
  manager.TargetTimeScale = 0.2f;
  level.StartLevel();
  EXPECT_EQ(manager.TargetTimeScale, 1.0f);

  manager.SetEnabled(false);
  manager.TargetTimeScale = 0.3f;
  level.CompleteLevel();
  level.StartLevel();
  EXPECT_EQ(manager.TargetTimeScale, 0.3f);
  scene.RunFrame(kFrame);
  // The first frame ran with scale and target both at 1. The disabled manager no longer eases, so
  // the target of 0.3 has no effect.
  EXPECT_EQ(time.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace sj
