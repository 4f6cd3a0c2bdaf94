// The enemy brain and its actions on a headless arena: reacting to the player's punches, danger
// points, stamina and rest, the hit's gates, edge retreats, time limits, a fallen player and a
// search that finds nothing (and the walk up to the player meanwhile).
#include "game/enemies/enemy_behaviour.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemy_test_support.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "platform/render/camera.h"

namespace sj {
namespace {

using testing_support::EnemyArena;
using testing_support::EnemyOptions;

// --- Reacting to the player's punches ------------------------------------------------------------

struct ReactionCase {
  const char* name;
  float chance;
  bool reacts;
  glm::vec3 landing{0.f, 1.3f, 2.5f};  // the enemy's chest is at (0, 1.3, 3)
};

class PunchReactionTest : public testing::TestWithParam<ReactionCase> {};

TEST_P(PunchReactionTest, APlayersLaunchNeedsADodgeOnlyWithTheChanceAndNearby) {
  EnemyArena arena({.HitDetectionChance = GetParam().chance});
  arena.Frame();
  const glm::vec3 landing = GetParam().landing;
  arena.player.Gloves->OnGloveLaunched.Raise(landing);

  EXPECT_EQ(arena.State(BoxerStateName::RequireDodgeAction), GetParam().reacts);
  EXPECT_EQ(arena.brain->RequirePlanChange(), GetParam().reacts);
  const auto& points = arena.brain->DangerPoints();
  if (!GetParam().reacts) {
    EXPECT_TRUE(points.empty());
    return;
  }
  // Five points along the enemy-to-player line, centred on the landing point.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_NEAR(glm::distance(points[2].Position, landing), 0.f, 1e-4f);
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_NEAR(glm::distance(points[i].Position, points[i - 1].Position),
                EnemyBehaviour::DANGER_POINT_SPACING, 1e-4f);
  EXPECT_FLOAT_EQ(points[0].Radius, EnemyBehaviour::DANGER_POINT_RADIUS);
  // The next plan dodges first, then hits.
  EXPECT_EQ(arena.PlannedNow(), "dodge then hit");
}

INSTANTIATE_TEST_SUITE_P(Chances, PunchReactionTest,
                         testing::Values(ReactionCase{"always", 1.f, true},
                                         ReactionCase{"never", -1.f, false},
                                         ReactionCase{"aimedElsewhere", 1.f, false,
                                                      {0.f, 1.3f, -4.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyBehaviourTest, DangerPointsExpireAfterTheirLifetime) {
  EnemyArena arena({.HitDetectionChance = 1.f});
  arena.player.Gloves->OnGloveLaunched.Raise({0.f, 1.3f, 2.f});
  const int frames = static_cast<int>(EnemyBehaviour::DANGER_POINT_DURATION / EnemyArena::kStep);
  arena.Frames(frames - 5);
  EXPECT_EQ(arena.brain->DangerPoints().size(), 5u);
  arena.Frames(10);
  EXPECT_TRUE(arena.brain->DangerPoints().empty());
}

// --- Plans ---------------------------------------------------------------------------------------

TEST(EnemyBehaviourTest, AFreshEnemyHitsAndAfterItsFirstHitAnyUsableActionIsAPlan) {
  EnemyArena arena;
  EXPECT_EQ(arena.PlannedNow(), "hit");
  arena.brain->SetState(BoxerStateName::HitPerformed, true);
  // The goal holds: the cheapest single usable action, first registered, is the hit again.
  EXPECT_EQ(arena.PlannedNow(), "hit");
}

TEST(EnemyBehaviourTest, StaminaBelowTheRestMarkLeadsToARest) {
  EnemyArena arena({.Stamina = 0.f});
  arena.brain->staminaRecoverLerpStep = 0.f;
  arena.brain->SetState(BoxerStateName::HitPerformed, true);
  arena.Frames(2);  // physics steps reach a component from its second frame on
  EXPECT_TRUE(arena.State(BoxerStateName::RequireRest));
  // A hit needs no rest pending; the rest is the one thing left that clears it.
  EXPECT_TRUE(arena.FramesUntil([&] { return arena.Running() == "rest"; }, 1.f));
}

TEST(EnemyBehaviourTest, OwnPunchesCostStaminaWithinTheLossRange) {
  EnemyArena arena;
  arena.Frame();
  const float before = arena.brain->stamina;
  Transform& mark = arena.MakeMark({0.f, 1.3f, 0.f});
  ASSERT_TRUE(arena.enemy.Gloves->ShootLeftGlove(&mark, 0.f));
  const float lost = before - arena.brain->stamina;
  EXPECT_GE(lost, arena.brain->staminaLossRange.x);
  EXPECT_LE(lost, arena.brain->staminaLossRange.y);
}

// --- The hit's gates -----------------------------------------------------------------------------

TEST(EnemyBehaviourTest, WithCheckpointsTheBrainWaitsForThePlayersAimAndTheSearchRetries) {
  EnemyArena arena({.UseCheckpoints = true});
  EXPECT_FALSE(arena.brain->CanHitPlayer());
  EXPECT_FALSE(arena.brain->Enabled()) << "an enemy down the road stands until aimed at";
  EXPECT_FALSE(arena.agent->Enabled());
  arena.Frames(3);
  EXPECT_EQ(arena.Running(), "none");

  // Switched on with its gate still shut, nothing reaches the goal: the search fails and waits
  // its delay, the game goes on.
  arena.brain->SwitchBrain(true);
  arena.Frames(3);
  EXPECT_EQ(arena.Running(), "none");
  EXPECT_GT(arena.agent->RetryDelay(), 0.f);
  EXPECT_FALSE(arena.EnemyGloveOut());

  arena.enemy.Boxer->CanHitPlayer = true;  // what the player's aim does
  EXPECT_TRUE(arena.FramesUntil([&] { return arena.Running() == "hit"; }, 1.f));
  EXPECT_TRUE(arena.hit->LastShotFired());
}

TEST(EnemyBehaviourTest, WithoutCheckpointsTheHitIsOpenFromTheStart) {
  EnemyArena arena;
  EXPECT_TRUE(arena.brain->CanHitPlayer());
  arena.enemy.Boxer->CanHitPlayer = false;
  EXPECT_EQ(arena.PlannedNow(), "none");
}

TEST(EnemyBehaviourTest, AnEnemyOutOfTheCameraViewNeverStartsAHit) {
  EnemyArena arena;
  SceneObject& object = arena.scene.CreateObject("Main Camera");
  object.GetTransform().SetPosition({0.f, 2.f, -5.f});
  object.GetTransform().LookAt({0.f, 2.f, -10.f});  // facing away from the enemy
  object.AddComponent<Camera>();
  EXPECT_EQ(arena.PlannedNow(), "none");
  object.GetTransform().LookAt({0.f, 1.f, 3.f});
  EXPECT_EQ(arena.PlannedNow(), "hit");
}

// With no plan to be found (here, out of the view before its first hit) the enemy still walks up
// to the player, never striking, and stops near it.
TEST(EnemyBehaviourTest, AnEnemyWithNoPlanClosesInOnThePlayerWithoutStriking) {
  EnemyArena arena({.EnemyFeet = {0.f, 0.f, 8.f}});
  SceneObject& object = arena.scene.CreateObject("Main Camera");
  object.GetTransform().SetPosition({0.f, 2.f, -5.f});
  object.GetTransform().LookAt({0.f, 2.f, -10.f});
  object.AddComponent<Camera>();
  const glm::vec3 head = arena.brain->Target()->Position();
  bool punched = false;
  for (int i = 0; i < 250; ++i) {
    arena.Frame();
    punched = punched || arena.EnemyGloveOut();
  }
  EXPECT_FALSE(punched);
  EXPECT_EQ(arena.Running(), "none");
  const float distance = glm::distance(arena.brain->BodyPosition(), head);
  EXPECT_LT(distance, EnemyBehaviour::CLOSE_IN_DISTANCE + 0.3f);
  EXPECT_GT(distance, EnemyBehaviour::CLOSE_IN_DISTANCE - 0.3f);
}

TEST(EnemyBehaviourTest, AnEnemyWhoseTargetDiedStopsAttacking) {
  EnemyArena arena;
  arena.player.Health->Initialize();
  arena.player.Health->UpdateHealth(-arena.player.Health->MaxHealth());
  ASSERT_TRUE(arena.player.Health->HasDied());
  EXPECT_EQ(arena.brain->Target(), nullptr);
  bool punched = false;
  for (int i = 0; i < 150; ++i) {
    arena.Frame();
    punched = punched || arena.EnemyGloveOut();
  }
  EXPECT_FALSE(punched);
  EXPECT_EQ(arena.Running(), "none");
}

// --- Time limits ---------------------------------------------------------------------------------

TEST(EnemyBehaviourTest, TheHitEndsAfterItsLockTimeWithItsEffects) {
  EnemyArena arena;
  ASSERT_TRUE(arena.FramesUntil([&] { return arena.Running() == "hit"; }, 0.5f));
  const double started = arena.hit->ExecutionStartTime();
  ASSERT_TRUE(arena.FramesUntil([&] { return arena.Running() != "hit"; }, 2.f));
  EXPECT_GT(arena.scene.GetTime().Now() - started, arena.hit->actionLockDuration);
  EXPECT_TRUE(arena.State(BoxerStateName::HitPerformed));
  EXPECT_TRUE(arena.State(BoxerStateName::CanBackflip));
}

TEST(EnemyBehaviourTest, ADodgeThatCannotReachItsSpotStopsAtItsLockTime) {
  EnemyArena arena({.HitDetectionChance = 1.f});
  arena.dodge->shuffleDistance = FloatGenerative::Fixed(50.f);  // far beyond a half-second walk
  arena.dodge->actionLockDuration = FloatGenerative::Fixed(0.5f);
  arena.Frame();
  arena.player.Gloves->OnGloveLaunched.Raise({0.f, 1.3f, 2.f});
  // The hit under way runs its lock time first; then the replan dodges.
  ASSERT_TRUE(arena.FramesUntil([&] { return arena.Running() == "dodge"; }, 1.5f));
  ASSERT_TRUE(arena.FramesUntil([&] { return arena.Running() != "dodge"; }, 1.f));
  EXPECT_FALSE(arena.State(BoxerStateName::RequireDodgeAction));
  EXPECT_FALSE(arena.brain->IsMoving());
}

struct PlanChangeCase {
  const char* name;
  bool extended;
  bool breaks;
};

class HitPlanChangeTest : public testing::TestWithParam<PlanChangeCase> {};

TEST_P(HitPlanChangeTest, APlanChangeBreaksARunningHitOnlyWithTheExtendedAI) {
  EnemyArena arena({.ExtendedAI = GetParam().extended});
  arena.hit->actionLockDuration = 5.f;
  ASSERT_TRUE(arena.FramesUntil([&] { return arena.Running() == "hit"; }, 0.5f));
  arena.brain->PauseGoap();  // what an edge retreat does; it raises the plan change
  arena.Frame();
  EXPECT_EQ(arena.Running() != "hit", GetParam().breaks);
}

INSTANTIATE_TEST_SUITE_P(Switch, HitPlanChangeTest,
                         testing::Values(PlanChangeCase{"Extended", true, true},
                                         PlanChangeCase{"Standard", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyBehaviourTest, ABackflipIsNeverUsableTwiceWithinItsSpacing) {
  EnemyArena arena;
  arena.brain->SetState(BoxerStateName::CanBackflip, true);
  arena.Frames(static_cast<int>(arena.backflip->TimeBetweenBackflips / EnemyArena::kStep) + 5);
  arena.agent->AbortPlan();
  ASSERT_TRUE(arena.backflip->CheckProceduralPrecondition(*arena.agent));
  arena.backflip->OnExecutionStart();
  EXPECT_FALSE(arena.backflip->CheckProceduralPrecondition(*arena.agent));
}

// --- Edges ---------------------------------------------------------------------------------------

class EdgeAvoidanceTest : public testing::TestWithParam<bool> {};

TEST_P(EdgeAvoidanceTest, EdgesAreAvoidedOnlyWithTheExtendedAI) {
  const bool extended = GetParam();
  // On the floor's edge, the player far inside: half the sensor's circle finds no floor.
  EnemyArena arena({.EnemyFeet = {EnemyArena::kFloorHalfSize - 0.5f, 0.f, 3.f},
                    .ExtendedAI = extended});
  bool paused = false;
  for (int i = 0; i < 100 && !paused; ++i) {
    arena.Frame();
    paused = arena.brain->IsGoapPaused();
  }
  EXPECT_EQ(paused, extended);
  if (!extended) return;
  EXPECT_TRUE(arena.agent->Goals().Empty());
  // The retreat ends within its drawn time and the goal comes back.
  EXPECT_TRUE(arena.FramesUntil([&] { return !arena.brain->IsGoapPaused(); }, 2.f));
  EXPECT_FALSE(arena.agent->Goals().Empty());
}

INSTANTIATE_TEST_SUITE_P(Switch, EdgeAvoidanceTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Extended" : "Standard"; });

}  // namespace
}  // namespace sj
