// The bridge that rises once its guards are down: it waits below with its deck hidden, checks
// every half second of clock, and opens for good when every guard is dead or gone (at the first
// check when it has none).
#include "game/enemies/bridge_behaviour.h"

#include <gtest/gtest.h>

#include "game/boxers/gloves/gloves_test_support.h"
#include "game/core/level_info.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/generation/temp_enemies_provider.h"
#include "game/levels/level_part_behaviour.h"
#include "platform/animation/tween_runner.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;

// The height the bridge is built at, and so the height it must return to after sinking and rising.
constexpr float kBridgeHeight = 0.5f;

class BridgeTest : public GloveArena, public ::testing::Test {
 protected:
  BridgeTest() { TweenRunner::Of(scene); }

  // Adds an enemy boxer at z 8 with its health initialized. Guards are numbered in call order, and
  // that number is what Kill and the guards vector take.
  EnemyBehaviour& Guard(float x) {
    GloveBoxer boxer = MakeBoxer({.Feet = {x, 0.f, 8.f}, .YawDegrees = 180.f, .Player = false});
    boxer.Health->Initialize();
    auto& brain = boxer.Boxer->Object().AddComponent<EnemyBehaviour>();
    brain.boxerBehaviour = boxer.Boxer;
    guards.push_back(boxer);
    return brain;
  }
  void MakeBridge(std::vector<EnemyBehaviour*> enemies) {
    // Creation is held open until the deck and the guard list are assigned, so the bridge's
    // start-up code finds them already in place.
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Bridge");
    root.GetTransform().SetPosition({0.f, kBridgeHeight, 4.f});
    SceneObject& deck = scene.CreateObject("Deck", &root.GetTransform());
    deck.SetLayer(Layer("Floor"));
    deck.AddComponent<BoxCollider>().SetSize({1.4f, 0.3f, 4.f});
    bridge = &root.AddComponent<BridgeBehaviour>();
    // The deck is a child object, so hiding it leaves the root and its BridgeBehaviour active to
    // go on checking.
    bridge->Bridge = Ref<SceneObject>(&deck);
    for (EnemyBehaviour* enemy : enemies) bridge->EnemiesToKill.emplace_back(enemy);
    scene.EndCreation();
  }
  // UpdateHealth takes a change, not a new value, so the difference is passed: going from 100 to
  // 0.5 sends -99.5.
  void Kill(std::size_t guard, float healthLeft = 0.f) {
    BoxerHealthBehaviour& health = *guards[guard].Health;
    health.UpdateHealth(healthLeft - health.CurrentHealth());
  }
  float Height() const { return bridge->GetTransform().Position().y; }
  bool DeckShown() const { return bridge->Bridge->ActiveSelf(); }
  // Runs frames until the clock reads `seconds`.
  void Until(float seconds) {
    while (scene.GetTime().Now() < seconds) Frame();
  }

  std::vector<GloveBoxer> guards;
  BridgeBehaviour* bridge = nullptr;
};

TEST_F(BridgeTest, WithNoGuardsItRisesAtTheFirstCheckAfterHalfASecond) {
  MakeBridge({});
  Frame();
  // One frame is enough for the bridge to have dropped by its full sink depth, with no visible
  // descent.
  EXPECT_NEAR(Height(), kBridgeHeight - BridgeBehaviour::SINK_DEPTH, 1e-4f);
  EXPECT_FALSE(DeckShown());
  // The times 0.48 and 0.56 bracket the check at half a second, with a few frames of slack for the
  // frame steps on either side.
  Until(0.48f);
  EXPECT_FALSE(bridge->IsOpen());
  Until(0.56f);
  EXPECT_TRUE(bridge->IsOpen());
  EXPECT_TRUE(DeckShown());
  Until(0.56f + BridgeBehaviour::RISE_TIME + 0.05f);
  EXPECT_NEAR(Height(), kBridgeHeight, 1e-3f);
}

TEST_F(BridgeTest, ItWaitsUntilEveryGuardIsDownThenStaysOpen) {
  EnemyBehaviour& first = Guard(-1.f);
  EnemyBehaviour& second = Guard(1.f);
  MakeBridge({&first, &second});
  Until(1.f);
  Kill(0);
  // A full second spans two checks, so a bridge that opened on the first death would have been
  // caught.
  Until(2.f);
  EXPECT_FALSE(bridge->IsOpen());
  EXPECT_FALSE(DeckShown());
  Kill(1);
  // Leaves 0.6 seconds after the second death, enough for at least one more check wherever it
  // falls.
  Until(2.6f);
  EXPECT_TRUE(bridge->IsOpen());
  guards[1].Health->Revive();  // nothing closes it again
  Until(4.f);
  EXPECT_TRUE(bridge->IsOpen());
  EXPECT_NEAR(Height(), kBridgeHeight, 1e-3f);
}

TEST_F(BridgeTest, AReplacedGuardHandsItsWatchToTheNewcomer) {
  EnemyBehaviour& first = Guard(-1.f);
  EnemyBehaviour& newcomer = Guard(1.f);
  MakeBridge({&first});
  // The watch has to move before the old guard is destroyed. A guard that is gone counts as down,
  // so without the handover the bridge would be open by the first expectation.
  bridge->ReplaceGuard(first, newcomer);
  scene.Destroy(*guards[0].Root);  // the replaced boxer goes
  Until(1.f);
  EXPECT_FALSE(bridge->IsOpen());
  Kill(1);
  Until(1.6f);
  EXPECT_TRUE(bridge->IsOpen());
}

// Level 1's first part always takes the tutorial boxer in place of its enemy; the bridge that
// enemy guarded waits for the tutorial boxer.
TEST_F(BridgeTest, TheArenaPartsReplacementTakesOverTheGuard) {
  const ObjectTemplate tutorial{"Tutorial Boxer", [](SceneObject& root) {
                                  SceneObject& hub =
                                      root.GetScene().CreateObject("Boxer", &root.GetTransform());
                                  auto& boxer = hub.AddComponent<BoxerBehaviour>();
                                  hub.AddComponent<EnemyBehaviour>().boxerBehaviour = &boxer;
                                }};
  scene.BeginCreation();
  SceneObject& level = scene.CreateObject("Level");
  level.AddComponent<LevelInfo>().Level = TempEnemiesProvider::TUTORIAL_LEVEL;
  auto& part = level.AddComponent<LevelPartBehaviour>();
  SceneObject& provider = scene.CreateObject("Typed Enemies");
  provider.AddComponent<TempEnemiesProvider>().TutorialBoxer = &tutorial;
  part.typedEnemiesProvider = Ref<SceneObject>(&provider);
  scene.EndCreation();
  EnemyBehaviour& guard = Guard(0.f);
  // Guard and bridge are both moved under the level before Initialize, so they belong to the arena
  // when the part swaps its enemy.
  guards[0].Root->GetTransform().SetParent(&level.GetTransform());
  MakeBridge({&guard});
  bridge->GetTransform().SetParent(&level.GetTransform());

  part.Initialize(nullptr, 0);
  // Still a single entry: the newcomer takes the old guard's place in the list instead of being
  // added beside it.
  ASSERT_EQ(bridge->EnemiesToKill.size(), 1u);
  EnemyBehaviour* newcomer = bridge->EnemiesToKill[0].Get();
  ASSERT_TRUE(newcomer);
  EXPECT_NE(newcomer, &guard);
  // The bridge must watch the very boxer that the part now counts as its enemy, not a second copy.
  EXPECT_EQ(newcomer, part.GetEnemies().at(0).Get());
}

// A death leaves health below 1 but not always at 0; a guard that is gone stands no more.
struct DownCase {
  // One way for a guard to go down. The health left is used only when the guard is not destroyed.
  const char* name;
  float healthLeft;
  bool destroyed;
};

class BridgeGuardDownTest : public BridgeTest, public ::testing::WithParamInterface<DownCase> {};

TEST_P(BridgeGuardDownTest, AGuardCountsAsDown) {
  EnemyBehaviour& guard = Guard(0.f);
  MakeBridge({&guard});
  Until(1.f);
  // Shows that the living guard really held the bridge shut, so the later opening can be put down
  // to its loss.
  EXPECT_FALSE(bridge->IsOpen());
  if (GetParam().destroyed)
    scene.Destroy(*guards[0].Root);
  else
    Kill(0, GetParam().healthLeft);
  Until(1.6f);
  EXPECT_TRUE(bridge->IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Guards, BridgeGuardDownTest,
                         ::testing::Values(DownCase{"AtZeroHealth", 0.f, false},
                                           DownCase{"DeadWithAFractionLeft", 0.5f, false},
                                           DownCase{"Destroyed", 0.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sj
