// The level builder makes every object place into its real object: a pane with its shards
// waiting inside, a bouncy face that throws along the place's yaw, a bridge sunk with its deck
// hidden, crates and barrels on the pushable layer, the piñata spilling the stand-in coin; and a
// bridge's guards are the brains of the enemies it names.
#include "content/levels/level_objects.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "content/levels/level_geometry.h"
#include "content/levels/every_level_object.h"
#include "game/arena/destructible_glass.h"
#include "game/arena/pushable_environment_behaviour.h"
#include "game/enemies/bouncy_block.h"
#include "game/enemies/bridge_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/pinata_behaviour.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class LevelObjectsTest : public ::testing::Test {
 protected:
  LevelObjectsTest() {
    scene.GetLog().SetStderr(false);
    built = BuildLevelGeometry(scene, testing_support::EveryLevelObject(),
                               scene.CreateObject("Level"))
                .Parts.front();
  }
  int Layer(const char* name) { return scene.Layers().NameToLayer(name); }

  Scene scene;
  LevelPartObjects built;
};

TEST_F(LevelObjectsTest, EachPlaceBecomesItsObjectWithItsBehaviourTuned) {
  ASSERT_EQ(built.GlassPanes.size(), 1u);
  const auto* glass = built.GlassPanes[0]->GetComponent<DestructibleGlass>();
  ASSERT_TRUE(glass);
  EXPECT_EQ(built.GlassPanes[0]->Layer(), Layer("Environment"));
  EXPECT_GE(glass->GlassPieces().size(), 8u);
  for (const Ref<RigidBody>& shard : glass->GlassPieces()) {
    EXPECT_FALSE(shard->Object().ActiveSelf());
    EXPECT_TRUE(shard->IsKinematic());
  }
  EXPECT_TRUE(glass->glovesLayerMask & LayerBit(Layer("Gloves")));

  const auto* bouncy = built.BouncyBlocks[0]->GetComponent<BouncyBlock>();
  ASSERT_TRUE(bouncy);
  EXPECT_TRUE(Near(built.BouncyBlocks[0]->GetTransform().Forward(), {1.f, 0.f, 0.f}));
  EXPECT_TRUE(bouncy->playerLayerMask & LayerBit(Layer("Player")));

  const auto* bridge = built.Bridges[0]->GetComponent<BridgeBehaviour>();
  ASSERT_TRUE(bridge);
  EXPECT_FALSE(bridge->Bridge->ActiveSelf());
  EXPECT_NEAR(built.Bridges[0]->GetTransform().LocalPosition().y,
              -0.3f - BridgeBehaviour::SINK_DEPTH, 1e-4f);
  EXPECT_EQ(bridge->Bridge->Layer(), Layer("Floor"));

  ASSERT_EQ(built.Pushables.size(), 2u);
  for (SceneObject* prop : built.Pushables) {
    const auto* pushable = prop->GetComponent<PushableEnvironmentBehaviour>();
    ASSERT_TRUE(pushable);
    EXPECT_EQ(prop->Layer(), Layer("Pushable"));
    EXPECT_EQ(pushable->pushableLayer, Layer("Pushable"));
    EXPECT_EQ(pushable->environmentLayer, Layer("Environment"));
    EXPECT_FALSE(prop->GetComponent<RigidBody>()->IsKinematic());
  }
  EXPECT_TRUE(built.Pushables[0]->GetComponent<BoxCollider>());     // a crate
  EXPECT_TRUE(built.Pushables[1]->GetComponent<ConvexCollider>());  // a barrel

  ASSERT_TRUE(built.Pinata);
  const auto* pinata = built.Pinata->GetComponent<PinataBehaviour>();
  ASSERT_TRUE(pinata);
  EXPECT_EQ(pinata->HitsLeft, 5);
  ASSERT_TRUE(pinata->CoinTemplate);
  EXPECT_EQ(pinata->CoinTemplate->Name, kSpilledCoinTemplate);
  EXPECT_TRUE(pinata->HitParticlesTemplate && pinata->PinataExplosionParticles);
  EXPECT_FALSE(built.Pinata->GetComponent<RigidBody>()->IsKinematic());  // it swings
}

TEST_F(LevelObjectsTest, TheStandInCoinIsASmallBodyOnTheDebrisLayer) {
  const LevelObjectTemplates& templates = RegisterLevelObjectTemplates(scene);
  EXPECT_EQ(scene.Templates().Find(kSpilledCoinTemplate), &templates.SpilledCoin);
  SceneObject& coin = scene.Instantiate(templates.SpilledCoin);
  EXPECT_EQ(coin.Layer(), Layer("Debris"));
  ASSERT_TRUE(coin.GetComponent<RigidBody>());
  EXPECT_LT(coin.GetComponent<RigidBody>()->Mass(), 0.5f);
}

TEST_F(LevelObjectsTest, ABridgeWaitsForTheBrainsOfItsGuardsAndSaysWhichHaveNone) {
  LogCapture log(scene.GetLog());
  SceneObject& armed = scene.CreateObject("Enemy 1");
  SceneObject& hub = scene.CreateObject("Boxer", &armed.GetTransform());
  EnemyBehaviour& brain = hub.AddComponent<EnemyBehaviour>();
  SceneObject& brainless = scene.CreateObject("Enemy 2");
  GuardBridge(*built.Bridges[0], {&armed, &brainless, nullptr});
  const auto* bridge = built.Bridges[0]->GetComponent<BridgeBehaviour>();
  ASSERT_EQ(bridge->EnemiesToKill.size(), 1u);
  EXPECT_EQ(bridge->EnemiesToKill[0].Get(), &brain);
  EXPECT_TRUE(log.Contains("Bridge 1: guard Enemy 2 has no enemy brain"));
  EXPECT_TRUE(log.Contains("Bridge 1: guard (none)"));
}

}  // namespace
}  // namespace sj
