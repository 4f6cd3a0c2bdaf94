// The boxer's movement front end on a boxer built like the real one (mover, scripted input,
// controller, animated body, ragdoll holder with a balance behaviour): deflections, world
// directions, scaled knock-backs, speeds, turning toward the target, and switching the
// controller off.
#include "game/boxers/movement_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "movement_test_support.h"
#include "platform/animation/animator.h"
#include "platform/core/object_template.h"
#include "platform/physics/ragdoll.h"

namespace sj {
namespace {

// Holds a template of the boxer and spawns it on demand. The movement, controller and boxer
// pointers stay null until a test calls Boxer, so that call must come before Position, Balance or
// any use of them.
class MovementBehaviourTest : public ::testing::Test {
 protected:
  MovementBehaviourTest() {
    boxerTemplate.Name = "Boxer";
    // Runs on the new root for each instance. The controller, animator, puppet and balance are
    // made before the ragdoll that refers to them, and the ragdoll before the movement component,
    // which is given nothing but that one reference.
    boxerTemplate.Build = [](SceneObject& root) {
      root.SetLayer(root.GetScene().Layers().NameToLayer("Player"));
      root.AddComponent<CharacterMover>().SetColliderThickness(0.8f);
      root.AddComponent<ScriptableMovementInputBehaviour>();
      auto& controller = root.AddComponent<MovementController>();
      auto& animator = root.AddComponent<Animator>();
      SceneObject& puppetObject = root.GetScene().CreateObject("Puppet", &root.GetTransform());
      auto& puppet = puppetObject.AddComponent<PuppetController>();
      auto& balance = puppetObject.AddComponent<BalanceBehaviour>();
      balance.Puppet = Ref<PuppetController>(&puppet);
      balance.CanGetUp = false;
      auto& ragdoll = root.AddComponent<RagdollBehaviour>();
      ragdoll.BodyAnimator = Ref<Animator>(&animator);
      ragdoll.MovementController = Ref<MovementController>(&controller);
      ragdoll.RagdollController = Ref<PuppetController>(&puppet);
      ragdoll.BalanceBehaviour = Ref<BalanceBehaviour>(&balance);
      root.AddComponent<MovementBehaviour>().Ragdoll = Ref<RagdollBehaviour>(&ragdoll);
    };
  }

  // Spawns the boxer with its feet at the given point, turned about the vertical, and runs five
  // steps so that it stands on the floor and its first frame has passed before the test acts.
  MovementBehaviour& Boxer(const glm::vec3& feet = {0, 0, 0}, float yawDegrees = 0.f) {
    boxer = &arena.scene.Instantiate(boxerTemplate, feet, EulerDegrees({0.f, yawDegrees, 0.f}));
    movement = boxer->GetComponent<MovementBehaviour>();
    controller = boxer->GetComponent<MovementController>();
    arena.Step(5);
    return *movement;
  }
  glm::vec3 Position() const { return boxer->GetTransform().Position(); }
  // The balance behaviour sits on the child object Puppet, not on the root, so the children have
  // to be searched.
  BalanceBehaviour& Balance() const { return *boxer->GetComponentInChildren<BalanceBehaviour>(); }

  testing_support::MovementArena arena;
  ObjectTemplate boxerTemplate;
  SceneObject* boxer = nullptr;
  MovementBehaviour* movement = nullptr;
  MovementController* controller = nullptr;
};

// Build sets only Ragdoll on the movement component, so both the controller and the moved
// transform must have come through it.
TEST_F(MovementBehaviourTest, TakesItsControllerAndMovedTransformFromTheRagdoll) {
  Boxer();
  EXPECT_EQ(movement->GetMovementController(), controller);
  EXPECT_EQ(&movement->TransformToMove(), &boxer->GetTransform());
}

// A deflection passed to SetDirection and the one the controller should then hold.
struct DirectionCase {
  const char* name;
  glm::vec2 input;
  glm::vec2 stored;
};

class MovementDirectionTest : public MovementBehaviourTest,
                              public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(MovementDirectionTest, SmallDeflectionsAreRaisedToTheMinimum) {
  Boxer();
  movement->SetDirection(GetParam().input);
  const glm::vec2 stored = controller->GetMovementDirection();
  EXPECT_NEAR(stored.x, GetParam().stored.x, 1e-6f);
  EXPECT_NEAR(stored.y, GetParam().stored.y, 1e-6f);
}

// A deflection longer than 0.05 but shorter than 0.2 is stretched to length 0.2 without turning
// it: (0.06, 0.08) has length 0.1, so both parts double to (0.12, 0.16). Both limits belong to the
// unchanged side, and so do zero and anything longer than 0.2.
INSTANTIATE_TEST_SUITE_P(
    MovementDeflections, MovementDirectionTest,
    ::testing::Values(DirectionCase{"TenthBecomesTwoTenths", {0.1f, 0}, {0.2f, 0}},
                      DirectionCase{"RaisedAlongItsOwnHeading", {0.06f, 0.08f}, {0.12f, 0.16f}},
                      DirectionCase{"InsideTheDeadZoneStays", {0, 0.04f}, {0, 0.04f}},
                      DirectionCase{"AtTheDeadZoneStays", {0.05f, 0}, {0.05f, 0}},
                      DirectionCase{"AtTheMinimumStays", {0, -0.2f}, {0, -0.2f}},
                      DirectionCase{"FullDeflectionStays", {0.6f, 0.8f}, {0.6f, 0.8f}},
                      DirectionCase{"ZeroStays", {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored direction is in the boxer's own frame: x is to its right and y is forward.
struct WorldDirectionCase {
  const char* name;
  float yawDegrees;
  glm::vec3 world;
  glm::vec2 stored;
};

class MovementWorldDirectionTest : public MovementBehaviourTest,
                                   public ::testing::WithParamInterface<WorldDirectionCase> {};

// The height is dropped, the rest is brought to length 1 and then turned into the boxer's frame.
// From (3, 7, 4) the flat part (3, 4) has length 5 and becomes (0.6, 0.8). With a yaw of 90 the
// boxer faces world +x, so world right is stored as forward.
TEST_P(MovementWorldDirectionTest, AWorldDirectionIsWalkedAtFullDeflectionInTheBoxersFrame) {
  const WorldDirectionCase& c = GetParam();
  Boxer({0, 0, 0}, c.yawDegrees);
  movement->SetWorldDirection(c.world);
  const glm::vec2 stored = controller->GetMovementDirection();
  EXPECT_NEAR(stored.x, c.stored.x, 1e-5f);
  EXPECT_NEAR(stored.y, c.stored.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    MovementWorldDirections, MovementWorldDirectionTest,
    ::testing::Values(
        WorldDirectionCase{"RightIsSideways", 0.f, {1, 0, 0}, {1, 0}},
        WorldDirectionCase{"ShortForwardIsFullForward", 0.f, {0, 0, 0.1f}, {0, 1}},
        WorldDirectionCase{"HeightIsIgnored", 0.f, {3, 7, 4}, {0.6f, 0.8f}},
        WorldDirectionCase{"RightOfABoxerTurnedRightIsForward", 90.f, {1, 0, 0}, {0, 1}},
        WorldDirectionCase{"BehindABoxerTurnedAround", 180.f, {0, 0, 1}, {0, -1}},
        WorldDirectionCase{"StraightUpIsNoDirection", 0.f, {0, 2, 0}, {0, 0}},
        WorldDirectionCase{"ZeroIsNoDirection", 0.f, {0, 0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// startSpeed is the push speed right after the call, before any step has slowed it.
struct KnockbackCase {
  const char* name;
  float multiplier;
  float power;
  bool extendedAI;
  int level;
  float startSpeed;
};

class MovementKnockbackTest : public MovementBehaviourTest,
                              public ::testing::WithParamInterface<KnockbackCase> {};

TEST_P(MovementKnockbackTest, StartsAtMultiplierTimesPowerTimesNineWeakenedByLevel) {
  const KnockbackCase& c = GetParam();
  auto& levels = arena.scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  levels.SetLevel(c.level);
  arena.scene.CreateObject("AB Tests").AddComponent<ABTestsManager>().UseExtendedAIMark =
      c.extendedAI;
  Boxer({-3, 0, 0});
  // The multiplier is 0 by default, which would leave every case without any speed.
  movement->SetKnockbackMultiplier(c.multiplier);

  movement->Knockback({1, 0, 0}, 0.2f, c.power);
  EXPECT_NEAR(controller->PushSpeed(), c.startSpeed, 1e-4f);
  EXPECT_TRUE(controller->IsBeingKnockedBack());
  arena.Step();
  // Each step keeps nine tenths of the push speed, so a start of 9 moves at 8.1 after one step.
  EXPECT_NEAR(controller->GetVelocity().x, c.startSpeed * 0.9f, 1e-4f);
  EXPECT_TRUE(controller->IsBeingKnockedBack());
}

// With the extended switch on, the rows fit a factor of 1 - 0.03 x level, with the level held at
// 30: 0.55 at level 15 gives 4.95, 0.97 at level 1 gives 8.73, and level 45 gets the same 0.1 as
// level 30, so 0.9. With the switch off the level has no effect.
INSTANTIATE_TEST_SUITE_P(
    MovementScaling, MovementKnockbackTest,
    ::testing::Values(KnockbackCase{"PlainPowerOne", 1.f, 1.f, false, 15, 9.f},
                      KnockbackCase{"MultiplierAndPowerMultiply", 2.f, 0.5f, false, 15, 9.f},
                      KnockbackCase{"ExtendedAIAtLevelFifteen", 1.f, 1.f, true, 15, 4.95f},
                      KnockbackCase{"ExtendedAIAtLevelOne", 1.f, 1.f, true, 1, 8.73f},
                      KnockbackCase{"ExtendedAIFromLevelThirty", 1.f, 1.f, true, 45, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 30 would cut the speed to 0.9 if the switch were on; with no ABTestsManager in the scene
// the full 9 must remain.
TEST_F(MovementBehaviourTest, WithoutTheSwitchManagerKnockBacksAreNotWeakened) {
  arena.scene.CreateObject("Level Manager").AddComponent<LevelManager>().SetLevel(30);
  Boxer();
  movement->SetKnockbackMultiplier(1.f);
  movement->Knockback({0, 0, 1}, 0.2f, 1.f);
  EXPECT_FLOAT_EQ(controller->PushSpeed(), 9.f);
}

TEST_F(MovementBehaviourTest, ThePlayersKnockBacksStopItForTheirDurationWithoutMovingIt) {
  Boxer();
  // The rest of the test relies on this default: a multiplier of 0 makes a push without speed, yet
  // the push still lasts its full time and blocks walking.
  ASSERT_EQ(movement->KnockbackMultiplier(), 0.f);
  movement->StartMoving();
  movement->SetDirection({0, 1});
  arena.Step(5);
  const glm::vec3 hit = Position();
  movement->Knockback({0, 0, -1}, 0.3f, 3.f);
  // The push lasts 0.3 s, which is 15 steps of 0.02 s. It is still on after 12 steps and over
  // after 17.
  arena.Step(12);
  EXPECT_TRUE(controller->IsBeingKnockedBack());
  EXPECT_NEAR(glm::length(Position() - hit), 0.f, 1e-3f);
  arena.Step(5);
  EXPECT_FALSE(controller->IsBeingKnockedBack());
  EXPECT_FALSE(controller->IsMoving());
  EXPECT_NEAR(glm::length(Position() - hit), 0.f, 1e-3f);  // the walk was stopped, not paused

  // A new direction is enough to walk again, with no StartMoving call. Five steps at speed 7 cover
  // about 0.7.
  movement->SetDirection({0, 1});
  arena.Step(5);
  EXPECT_GT(Position().z - hit.z, 0.5f);
}

TEST_F(MovementBehaviourTest, SpeedsChangeTheWalkAndResetReturnsToTheDefault) {
  Boxer();
  EXPECT_FLOAT_EQ(movement->StartSpeed(), 7.f);  // the controller's, taken on the first frame
  movement->SetDefaultSpeed(4.f);
  // This changes only the current speed; the default of 4 set above is kept for ResetSpeed. At
  // full forward input the z velocity equals the speed in use.
  movement->SetSpeed(2.f);
  movement->SetDirection({0, 1});
  arena.Step();
  EXPECT_NEAR(controller->GetVelocity().z, 2.f, 1e-5f);
  movement->ResetSpeed();
  arena.Step();
  EXPECT_NEAR(controller->GetVelocity().z, 4.f, 1e-5f);
  EXPECT_FLOAT_EQ(movement->StartSpeed(), 4.f);
}

TEST_F(MovementBehaviourTest, TurnsToFaceTheTargetOnlyWhileStandingAndNotKnockingBack) {
  Boxer();
  SceneObject& target = arena.scene.CreateObject("Target");
  // The target is higher than the boxer, but the expected heading is level: only the horizontal
  // offset counts.
  target.GetTransform().SetPosition({3, 5, 3});
  movement->SetTarget(&target.GetTransform());
  arena.Step();
  const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
  EXPECT_NEAR(glm::length(boxer->GetTransform().Forward() - diagonal), 0.f, 1e-5f);

  // Walking forward now walks toward the target.
  movement->SetDirection({0, 1});
  arena.Step(10);
  const glm::vec3 walked = Position();
  EXPECT_NEAR(walked.x, walked.z, 1e-3f);
  EXPECT_GT(walked.x, 0.5f);
  movement->StopMoving();

  // The target is now to the boxer's left, so a turn would be plain to see. The next two checks
  // each block turning in one way, first by the knockback flag and then by the lost balance, and
  // expect the old diagonal heading.
  target.GetTransform().SetPosition({-3, 0, walked.z});
  controller->IsPerformingKnockback = true;
  arena.Step();
  EXPECT_NEAR(glm::length(boxer->GetTransform().Forward() - diagonal), 0.f, 1e-5f);

  controller->IsPerformingKnockback = false;
  Balance().Unpin();
  ASSERT_EQ(Balance().State(), BalanceState::Unpinned);
  arena.Step();
  EXPECT_NEAR(glm::length(boxer->GetTransform().Forward() - diagonal), 0.f, 1e-5f);

  // Back on its feet and with the flag cleared, the boxer must turn to the target, and a single
  // step is enough.
  Balance().Resurrect();
  arena.Step();
  EXPECT_NEAR(glm::length(boxer->GetTransform().Forward() - glm::vec3(-1, 0, 0)), 0.f, 1e-3f);

  // The horizontal offset is now zero and gives no heading, so the boxer keeps the last one.
  target.GetTransform().SetPosition(Position() + glm::vec3(0, 2, 0));  // straight above
  arena.Step();
  EXPECT_NEAR(glm::length(boxer->GetTransform().Forward() - glm::vec3(-1, 0, 0)), 0.f, 1e-3f);
}

TEST_F(MovementBehaviourTest, DisablingTheControllerStopsTheBoxerAndItsPhysicsStep) {
  Boxer();
  int stops = 0;
  // Subscribed after the boxer has settled, so only the stop caused by disabling is counted.
  controller->OnStopMoving.Subscribe([&] { ++stops; });
  movement->StartMoving();
  movement->SetDirection({0, 1});
  arena.Step(3);
  movement->DisableMovementController();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(controller->Enabled());
  EXPECT_EQ(controller->GetMovementDirection(), glm::vec2(0.f));
  const glm::vec3 stopped = Position();
  // Asking to walk after the controller is off must not move the boxer.
  movement->SetDirection({0, 1});
  arena.Step(10);
  EXPECT_NEAR(glm::length(Position() - stopped), 0.f, 1e-3f);
}

// The knockback multiplier is still at its default of 0, yet the dash starts at the full 9, so it
// does not go through that scaling. It also counts as a push but not as a knock-back.
TEST_F(MovementBehaviourTest, ADashPushesAtNineForHalfASecond) {
  Boxer({-3, 0, 0});
  movement->Dash({1, 0});
  arena.Step();
  EXPECT_NEAR(controller->GetVelocity().x, 8.1f, 1e-4f);
  EXPECT_FALSE(controller->IsBeingKnockedBack());
  // 24 steps in all are 0.48 s, just inside the half second; the three after it reach 0.54 s.
  arena.Step(23);
  EXPECT_TRUE(controller->IsBeingPushed());
  arena.Step(3);
  EXPECT_FALSE(controller->IsBeingPushed());
}

}  // namespace
}  // namespace sj
