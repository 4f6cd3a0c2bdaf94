// Arena coins: counted once however many ways reach them in a step (through the real physics
// triggers), picked up by the right layers only, by walking near them in a level, and gone after
// flying into the player.
#include "game/coins/coin_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "game/economy/incremental_manager.h"
#include "game/levels/level_test_support.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A coin as the game's template has it: a trigger sphere and the behaviour.
ObjectTemplate TestCoinTemplate() {
  return {"Test Coin", [](SceneObject& root) {
            auto& trigger = root.AddComponent<SphereCollider>();
            trigger.SetRadius(0.4f);
            trigger.SetTrigger(true);
            root.AddComponent<CoinBehaviour>();
          }};
}

int CountLines(const LogCapture& log, const std::string& text) {
  return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A coin in an empty physics world, and bodies dropped onto it.
class CoinTriggerTest : public ::testing::Test {
 protected:
  CoinTriggerTest() {
    scene.GetLog().SetStderr(false);
    scene.AddModule<PhysicsWorld>(scene);
    TweenRunner::Of(scene);
    economy = &scene.CreateObject("Economy").AddComponent<IncrementalManager>();
    coin = &scene.Instantiate(coinTemplate, glm::vec3(0.f, 1.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f))
                .GetComponent<CoinBehaviour>()->Object();
  }

  // A small ball on the layer, overlapping the coin from the first step.
  void Visitor(const char* layer, float x) {
    SceneObject& ball = scene.CreateObject(std::string("Ball on ") + layer);
    ball.SetLayer(scene.Layers().NameToLayer(layer));
    ball.GetTransform().SetPosition({x, 1.f, 0.f});
    ball.AddComponent<RigidBody>().SetUseGravity(false);
    ball.AddComponent<SphereCollider>().SetRadius(0.2f);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }

  Scene scene;
  ObjectTemplate coinTemplate = TestCoinTemplate();
  IncrementalManager* economy = nullptr;
  Ref<SceneObject> coin;
};

TEST_F(CoinTriggerTest, PlayerAndGloveInTheSameStepCountOneCoin) {
  LogCapture log(scene.GetLog());
  economy->SetCoins(7);
  Visitor("Player", -0.1f);
  Visitor("Gloves", 0.1f);
  Step(2);  // the first physics step comes in the second frame
  EXPECT_EQ(economy->Coins(), 8);
  EXPECT_TRUE(coin->GetComponent<CoinBehaviour>()->IsPickedUp());
  EXPECT_EQ(CountLines(log, "coin collected:"), 1);
  EXPECT_TRUE(log.Contains("coins=8"));
  // It shrinks away without a player to fly to, and is gone once that is over.
  Step(static_cast<int>(CoinBehaviour::FLY_SECONDS / kFrame) + 2);
  EXPECT_FALSE(coin);
  EXPECT_EQ(economy->Coins(), 8);
}

struct LayerCase {
  const char* layer;
  bool picksUp;
  const char* how;
};

class CoinLayerTest : public CoinTriggerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(CoinLayerTest, OnlyThePlayerAndItsGlovesCollect) {
  LogCapture log(scene.GetLog());
  Visitor(GetParam().layer, 0.f);
  Step(2);
  EXPECT_EQ(economy->Coins(), GetParam().picksUp ? 1 : 0);
  if (GetParam().picksUp) {
    EXPECT_TRUE(log.Contains(std::string("coin collected: ") + GetParam().how));
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, CoinLayerTest,
                         ::testing::Values(LayerCase{"Gloves", true, "punched"},
                                           LayerCase{"Player", true, "touched"},
                                           LayerCase{"Enemy", false, ""},
                                           LayerCase{"Enemy Gloves", false, ""}));

// Coins in a level, next to its player and out of reach.
class CoinWalkTest : public testing_levels::LevelWorld {
 protected:
  CoinWalkTest() { economy = &scene.CreateObject("Economy").AddComponent<IncrementalManager>(); }

  Ref<SceneObject> CoinAt(const glm::vec3& offset) {
    return &scene.Instantiate(coinTemplate, PlayerPosition() + offset, glm::quat(1.f, 0.f, 0.f, 0.f));
  }
  Transform& Player() const {
    return CurrentPart().Player->BoxerBehaviour->MovementBehaviour->TransformToMove();
  }
  glm::vec3 PlayerPosition() const { return Player().Position(); }

  ObjectTemplate coinTemplate = TestCoinTemplate();
  IncrementalManager* economy = nullptr;
};

TEST_F(CoinWalkTest, ACoinWithinReachFliesIntoThePlayerAndOneFarOffStays) {
  Prepare();
  LogCapture log(scene.GetLog());
  Ref<SceneObject> near = CoinAt({0.f, 0.f, CoinBehaviour::PICK_UP_DISTANCE - 0.2f});
  Ref<SceneObject> far = CoinAt({3.f, 0.f, 3.f});
  Step();
  EXPECT_EQ(economy->Coins(), 1);
  EXPECT_TRUE(log.Contains("coin collected: walked by coins=1"));
  ASSERT_TRUE(near);
  EXPECT_EQ(near->GetTransform().Parent(), &Player());
  Step(static_cast<int>(CoinBehaviour::FLY_SECONDS / kFrame) - 2);
  ASSERT_TRUE(near);
  EXPECT_LT(glm::distance(near->GetTransform().LocalPosition(), glm::vec3(0.f, CoinBehaviour::FLY_HEIGHT, 0.f)), 0.1f);
  Step(4);
  EXPECT_FALSE(near);
  EXPECT_TRUE(far);
  EXPECT_FALSE(far->GetComponent<CoinBehaviour>()->IsPickedUp());
  EXPECT_EQ(economy->Coins(), 1);
}

}  // namespace
}  // namespace sj
