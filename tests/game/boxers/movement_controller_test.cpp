// The movement controller on a floor: walking speeds in the boxer's frame, pushes and their
// decay, edge keeping, falling off the arena, backflips and the base's jump and land events.
#include "game/boxers/movement_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/boxers/movement_animation_behaviour.h"
#include "movement_test_support.h"
#include "platform/animation/animator.h"

namespace sj {
namespace {

using testing_support::kFloorHalfSize;
using testing_support::MovementArena;

class MovementControllerTest : public ::testing::Test {
 protected:
  // Makes the boxer and lets it settle on the floor.
  MovementController& Boxer(const glm::vec3& feet, float yawDegrees = 0.f) {
    boxer = &arena.MakeBoxer(feet, yawDegrees);
    arena.Step(5);
    return *boxer->GetComponent<MovementController>();
  }
  glm::vec3 Position() const { return boxer->GetTransform().Position(); }

  MovementArena arena;
  SceneObject* boxer = nullptr;
};

struct WalkCase {
  const char* name;
  float yawDegrees;
  glm::vec2 input;
  glm::vec3 velocity;  // expected, world
};

class MovementWalkTest : public MovementControllerTest,
                         public ::testing::WithParamInterface<WalkCase> {};

TEST_P(MovementWalkTest, WalksAtTheSpeedOfItsInputInItsOwnFrame) {
  const WalkCase& c = GetParam();
  MovementController& controller = Boxer({0, 0, 0}, c.yawDegrees);
  ASSERT_TRUE(controller.IsGrounded());
  controller.SetMovementDirection(c.input);
  arena.Step();
  const glm::vec3 start = Position();
  arena.Step(25);  // half a second
  const glm::vec3 v = controller.GetVelocity();
  EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
  EXPECT_NEAR(v.y, 0.f, 1e-3f);
  EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
  EXPECT_NEAR(glm::length(controller.GetMovementVelocity()), glm::length(c.velocity), 1e-3f);
  const glm::vec3 moved = Position() - start;
  EXPECT_NEAR(moved.x, c.velocity.x * 0.5f, 0.01f);
  EXPECT_NEAR(moved.y, 0.f, 0.01f);
  EXPECT_NEAR(moved.z, c.velocity.z * 0.5f, 0.01f);
}

const float kDiagonal = 7.f / std::sqrt(0.49f + 1.f);  // 7 along the normalised (0.7, 1)

INSTANTIATE_TEST_SUITE_P(
    MovementInputs, MovementWalkTest,
    ::testing::Values(WalkCase{"Forward", 0.f, {0, 1}, {0, 0, 7}},
                      WalkCase{"SidewaysAtSeventyPercent", 0.f, {1, 0}, {4.9f, 0, 0}},
                      WalkCase{"DiagonalNeverAboveFullSpeed", 0.f, {1, 1},
                               {0.7f * kDiagonal, 0, kDiagonal}},
                      WalkCase{"SmallDeflectionIsNotRaisedHere", 0.f, {0, 0.5f}, {0, 0, 3.5f}},
                      WalkCase{"ForwardOfABoxerTurnedRight", 90.f, {0, 1}, {7, 0, 0}},
                      WalkCase{"LeftOfABoxerTurnedRight", 90.f, {-1, 0}, {0, 0, 4.9f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementControllerTest, WithoutCharacterInputItDoesNotWalkButPushesStillAct) {
  boxer = &arena.MakeBoxer({0, 0, 0}, 0.f, testing_support::BoxerInput::None);
  auto& controller = *boxer->GetComponent<MovementController>();
  arena.Step(5);
  controller.SetMovementDirection({0, 1});
  arena.Step(10);
  EXPECT_EQ(controller.GetVelocity(), glm::vec3(0.f));
  controller.PerformKnockBack({1, 0, 0}, 0.2f, 1.f);
  arena.Step();
  EXPECT_NEAR(controller.GetVelocity().x, 8.1f, 1e-4f);
}

TEST_F(MovementControllerTest, KnockBackStartsAtNineAndLosesATenthEveryStep) {
  MovementController& controller = Boxer({-3, 0, 0});
  int stops = 0;
  controller.OnStopMoving.Subscribe([&] { ++stops; });
  controller.StartMoving();
  controller.SetMovementDirection({0, 1});
  arena.Step(2);

  controller.PerformKnockBack({2, 0, 0}, 0.1f, 1.f);
  EXPECT_EQ(stops, 1);  // the push stops the walk
  EXPECT_FALSE(controller.IsMoving());
  EXPECT_EQ(controller.GetMovementDirection(), glm::vec2(0.f));
  EXPECT_FLOAT_EQ(controller.PushSpeed(), 9.f);
  float expected = 9.f;
  for (int step = 0; step < 4; ++step) {
    arena.Step();
    expected *= 0.9f;
    EXPECT_NEAR(controller.PushSpeed(), expected, 1e-4f) << "step " << step;
    EXPECT_NEAR(controller.GetVelocity().x, expected, 1e-4f);
    EXPECT_NEAR(controller.GetVelocity().z, 0.f, 1e-6f);
    EXPECT_TRUE(controller.IsBeingKnockedBack());
  }
  arena.Step(2);  // past the push's end
  EXPECT_FALSE(controller.IsBeingPushed());
  EXPECT_FALSE(controller.IsBeingKnockedBack());
  // The stored direction was cleared: the boxer stands until its owner walks it again.
  EXPECT_EQ(controller.GetVelocity(), glm::vec3(0.f));
  EXPECT_GT(Position().x, -3.f + 0.5f);
}

TEST_F(MovementControllerTest, AZeroPushDirectionHoldsTheBoxerStillForItsDuration) {
  MovementController& controller = Boxer({0, 0, 0});
  controller.SetMovementDirection({0, 1});
  arena.Step();
  controller.PerformKnockBack({0, 0, 0}, 0.2f, 1.f);
  const glm::vec3 start = Position();
  arena.Step(5);
  EXPECT_TRUE(controller.IsBeingPushed());
  EXPECT_EQ(controller.GetVelocity(), glm::vec3(0.f));
  EXPECT_NEAR(glm::length(Position() - start), 0.f, 1e-3f);
}

struct EdgeCase {
  const char* name;
  glm::vec3 start;
  glm::vec2 input;
  int stopAxis;     // the world axis (0 = x, 2 = z) whose edge the boxer walks at
  float ahead;      // how far along that axis the 0.45 probe reaches at this heading
  float stepTravel;  // how far along it one step goes
  int slideAxis;    // the axis it keeps walking along, or -1
};

class MovementEdgeTest : public MovementControllerTest,
                         public ::testing::WithParamInterface<EdgeCase> {};

// Walking stops where the floor 0.45 ahead ends; the axis that still has floor keeps going.
TEST_P(MovementEdgeTest, StaysOnTheFloorAtAnEdge) {
  const EdgeCase& c = GetParam();
  MovementController& controller = Boxer(c.start);
  int falls = 0;
  controller.OnFall.Subscribe([&] { ++falls; });
  controller.SetMovementDirection(c.input);
  arena.Step(25);
  const glm::vec3 atEdge = Position();
  arena.Step(10);
  const glm::vec3 later = Position();

  // The last step that found floor ahead may have started just inside the line.
  const float stopLine = kFloorHalfSize - c.ahead;
  EXPECT_GT(atEdge[c.stopAxis], stopLine - 0.01f);
  EXPECT_LT(atEdge[c.stopAxis], stopLine + c.stepTravel + 0.01f);
  EXPECT_NEAR(later[c.stopAxis], atEdge[c.stopAxis], 1e-3f);
  if (c.slideAxis >= 0) {
    EXPECT_GT(later[c.slideAxis] - atEdge[c.slideAxis], 0.5f);
  } else {
    EXPECT_NEAR(glm::length(later - atEdge), 0.f, 1e-3f);
    EXPECT_EQ(controller.GetVelocity(), glm::vec3(0.f));
  }
  EXPECT_FALSE(controller.HasFallen());
  EXPECT_EQ(falls, 0);
  EXPECT_TRUE(controller.IsGrounded());
  EXPECT_NEAR(later.y, 0.f, 0.01f);
}

// At (1, 1) the world heading is the normalised (0.7, 0, 1): 0.45 of it reaches 0.258 along x
// and 0.369 along z, and a step goes 0.080 along x and 0.115 along z.
INSTANTIATE_TEST_SUITE_P(
    MovementEdges, MovementEdgeTest,
    ::testing::Values(
        EdgeCase{"StraightAtTheFarEdgeStops", {0, 0, 2}, {0, 1}, 2, 0.45f, 0.14f, -1},
        EdgeCase{"SidewaysAtTheRightEdgeStops", {3, 0, 0}, {1, 0}, 0, 0.45f, 0.098f, -1},
        EdgeCase{"DiagonalSlidesAlongTheFarEdge", {-3, 0, 3}, {1, 1}, 2, 0.369f, 0.115f, 0},
        EdgeCase{"DiagonalSlidesAlongTheRightEdge", {3.5f, 0, -4}, {1, 1}, 0, 0.258f, 0.080f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The floor under the boxer answers most edge probes without a ray; these floors are where such
// a short cut could go wrong: one turned about the vertical (its edges are not the world's axes)
// and one that goes on as a second box past the first one's edge.
TEST_F(MovementControllerTest, OnAFloorTurnedAboutTheVerticalItStopsAtTheTurnedEdge) {
  arena.floor.GetTransform().SetRotation(EulerDegrees({0.f, 45.f, 0.f}));
  MovementController& controller = Boxer({0, 0, 0}, 45.f);  // square on to the turned edge
  controller.SetMovementDirection({0, 1});
  arena.Step(90);
  // Stopped square on, it slides along the world's axes as far as their shorter probes allow.
  const float along = glm::dot(Position(), glm::vec3(std::sqrt(0.5f), 0.f, std::sqrt(0.5f)));
  EXPECT_GT(along, kFloorHalfSize - 0.45f - 0.01f);
  EXPECT_LT(along, kFloorHalfSize - 0.05f);
  EXPECT_FALSE(controller.HasFallen());
  EXPECT_TRUE(controller.IsGrounded());
}

TEST_F(MovementControllerTest, AFloorThatGoesOnAsASecondBoxIsWalkedOnto) {
  SceneObject& more = arena.scene.CreateObject("More Floor");
  more.SetLayer(arena.scene.Layers().NameToLayer("Floor"));
  more.GetTransform().SetPosition({0.f, -0.5f, kFloorHalfSize + 2.f});
  more.AddComponent<BoxCollider>().SetSize({2 * kFloorHalfSize, 1.f, 4.f});
  MovementController& controller = Boxer({0, 0, 2});
  controller.SetMovementDirection({0, 1});
  arena.Step(40);
  EXPECT_GT(Position().z, kFloorHalfSize + 1.f);
  EXPECT_FALSE(controller.HasFallen());
}

TEST_F(MovementControllerTest, AKnockBackOverTheEdgeMakesTheBoxerFall) {
  boxer = &arena.MakeBoxer({0, 0, 4});
  auto& animator = boxer->AddComponent<Animator>();
  animator.SetController(testing_support::MovementParametersController());
  boxer->AddComponent<MovementAnimationBehaviour>();
  auto& controller = *boxer->GetComponent<MovementController>();
  arena.Step(5);
  int falls = 0;
  controller.OnFall.Subscribe([&] {
    ++falls;
    EXPECT_GT(Position().z, kFloorHalfSize - 0.06f);  // its feet just reached the edge
  });

  controller.PerformKnockBack({0, 0, 1}, 0.5f, 1.f);
  arena.Step(60);
  EXPECT_EQ(falls, 1);
  EXPECT_TRUE(controller.HasFallen());
  EXPECT_TRUE(animator.GetBool("Fall"));
  EXPECT_FALSE(controller.GetMover()->IsColliderEnabled());
  EXPECT_GT(Position().z, kFloorHalfSize);
  EXPECT_LT(Position().y, -1.f);  // more than a second under gravity 10, less the time on the rim
  EXPECT_LT(controller.GetVelocity().y, -5.f);

  // Walking no longer keeps it anywhere: it keeps falling, and only a reset stands it up again.
  controller.SetMovementDirection({0, -1});
  arena.Step(10);
  EXPECT_EQ(falls, 1);
  controller.ResetVerticalSpeed();
  EXPECT_FALSE(controller.HasFallen());
  EXPECT_TRUE(controller.GetMover()->IsColliderEnabled());
  EXPECT_EQ(controller.GetVelocity(), glm::vec3(0.f));
}

TEST_F(MovementControllerTest, ASecondBackflipInARowSlidesSlowerThanTheFirst) {
  MovementController& controller = Boxer({0, 0, 0}, 90.f);  // facing +x: backflips go to -x
  int backflips = 0;
  controller.OnBackflip.Subscribe([&] { ++backflips; });

  auto backflip = [&] {
    const glm::vec3 start = Position();
    controller.MakeBackflip();
    EXPECT_EQ(backflips, 1);
    arena.Step(9);  // the slide waits 0.2 s
    EXPECT_FALSE(controller.IsBeingPushed());
    EXPECT_NEAR(glm::length(Position() - start), 0.f, 1e-3f);
    arena.Step(31);
    backflips = 0;
    const glm::vec3 moved = Position() - start;
    EXPECT_NEAR(moved.z, 0.f, 1e-3f);
    return -moved.x;
  };
  const float first = backflip();
  const float second = backflip();
  // 5 units per second losing a tenth per step over 0.3 s, then starting where that ended.
  EXPECT_NEAR(first, 0.1f * 9.f * (1.f - std::pow(0.9f, 15.f)), 0.1f);
  EXPECT_GT(second, 0.f);
  EXPECT_LT(second, first * 0.4f);
}

TEST_F(MovementControllerTest, JumpAndLandEventsCarryTheVelocity) {
  // A device-like input whose jump key works (a boxer's scripted input never jumps).
  boxer = &arena.MakeBoxer({0, 0, 0}, 0.f, testing_support::BoxerInput::Jumpable);
  auto& input = *boxer->GetComponent<ScriptedCharacterInput>();
  auto& controller = *boxer->GetComponent<MovementController>();
  arena.Step(5);
  int jumps = 0;
  int landings = 0;
  controller.OnJump.Subscribe([&](glm::vec3) { ++jumps; });
  controller.OnLand.Subscribe([&](glm::vec3 velocity) {
    ++landings;
    EXPECT_LT(velocity.y, -5.f);
  });
  input.SetJumpKeyPressed(true);
  arena.Step();
  input.SetJumpKeyPressed(false);
  EXPECT_EQ(jumps, 1);
  EXPECT_NEAR(controller.GetVelocity().y, 10.f, 1e-4f);
  arena.Step(30);
  EXPECT_FALSE(controller.IsGrounded());
  EXPECT_GT(Position().y, 1.f);
  arena.Step(100);
  EXPECT_EQ(landings, 1);
  EXPECT_TRUE(controller.IsGrounded());
  EXPECT_NEAR(Position().y, 0.f, 0.02f);
}

}  // namespace
}  // namespace sj
