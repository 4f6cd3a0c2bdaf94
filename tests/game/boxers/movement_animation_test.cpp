// The movement animation feed: the stored direction as two floats every frame and the
// controller's events as triggers, only while the component is enabled.
#include "game/boxers/movement_animation_behaviour.h"

#include <gtest/gtest.h>

#include "game/boxers/movement_controller.h"
#include "movement_test_support.h"
#include "platform/animation/animator.h"

namespace sj {
namespace {

// A boxer in the arena with an Animator and the feed beside its MovementController. The animator
// gets its parameters before the feed is added, and one step runs before each test body.
class MovementAnimationTest : public ::testing::Test {
 protected:
  MovementAnimationTest() {
    SceneObject& boxer = arena.MakeBoxer({0, 0, 0});
    animator = &boxer.AddComponent<Animator>();
    animator->SetController(testing_support::MovementParametersController());
    feed = &boxer.AddComponent<MovementAnimationBehaviour>();
    controller = boxer.GetComponent<MovementController>();
    arena.Step();
  }
  bool IsSet(const char* trigger) const { return animator->GetBool(trigger); }

  testing_support::MovementArena arena;
  Animator* animator = nullptr;
  MovementAnimationBehaviour* feed = nullptr;
  MovementController* controller = nullptr;
};

// The stored y goes to Forward and the stored x to Direction, each times the multiplier: (0.5, -1)
// at 2 gives Forward -2 and Direction 1. Stopping clears the stored direction, so the next step
// writes zeros.
TEST_F(MovementAnimationTest, FeedsTheStoredDirectionEveryFrameScaledByTheMultiplier) {
  feed->AnimationSpeedMultiplier = 2.f;
  controller->SetMovementDirection({0.5f, -1.f});
  arena.Step();
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), -2.f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Direction"), 1.f);
  controller->StopMoving();
  arena.Step();
  EXPECT_FLOAT_EQ(animator->GetFloat("Forward"), 0.f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Direction"), 0.f);
}

TEST_F(MovementAnimationTest, EventsSetAndClearTheirTriggers) {
  // Set by hand so that the test can see StartMoving clear it.
  animator->SetTrigger("Fall");  // as after a fall
  controller->StartMoving();
  EXPECT_TRUE(IsSet("StartMoving"));
  EXPECT_FALSE(IsSet("StopMoving"));
  EXPECT_FALSE(IsSet("Fall"));

  controller->StopMoving();
  EXPECT_FALSE(IsSet("StartMoving"));
  EXPECT_TRUE(IsSet("StopMoving"));

  controller->StartMoving();
  EXPECT_TRUE(IsSet("StartMoving"));
  EXPECT_FALSE(IsSet("StopMoving"));

  controller->MakeBackflip();
  EXPECT_TRUE(IsSet("Backflip"));
  // The backflip's slide is a push, and a push stops the walk.
  arena.Step(15);
  EXPECT_TRUE(IsSet("StopMoving"));
  EXPECT_FALSE(IsSet("StartMoving"));
}

TEST_F(MovementAnimationTest, ListensOnlyWhileEnabled) {
  // The count is taken as a baseline, so handlers from elsewhere do not matter: disabling must
  // remove exactly one.
  const std::size_t listening = controller->OnFall.HandlerCount();
  feed->SetEnabled(false);
  EXPECT_EQ(controller->OnFall.HandlerCount(), listening - 1);
  controller->StartMoving();
  controller->MakeBackflip();
  EXPECT_FALSE(IsSet("StartMoving"));
  EXPECT_FALSE(IsSet("Backflip"));

  feed->SetEnabled(true);
  // Back at the baseline, which shows that enabling again subscribes once and not twice.
  EXPECT_EQ(controller->OnFall.HandlerCount(), listening);
  controller->StartMoving();
  EXPECT_TRUE(IsSet("StartMoving"));
}

}  // namespace
}  // namespace sj
