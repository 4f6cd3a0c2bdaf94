// The piñata of a bonus level, struck by real thrown gloves: its hits, the coins each one spills
// and which way, the burst that tells the part and the award hook; a glove that hands over no
// damage, and a touch by anything else, which only stops the swaying.
#include "game/enemies/pinata_behaviour.h"

#include <gtest/gtest.h>

#include "game/boxers/gloves/gloves_test_support.h"
#include "game/core/target_list_part.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;
using testing_support::kShoulderHeight;

// A part that counts what it hears of its piñata.
class CountingPart : public TargetListPart {
 public:
  int PinatasDestroyed = 0;
  void OnPinataDestroyed() override { ++PinatasDestroyed; }
};

class PinataTest : public GloveArena, public ::testing::Test {
 protected:
  PinataTest() : player(MakeBoxer()) {
    // As in the game: what the piñata spills neither touches it nor the gloves.
    for (const char* other : {"Kinematic Environment", "Gloves", "Debris"})
      world->SetLayerCollision("Debris", other, false);
    part = &scene.CreateObject("Bonus Part").AddComponent<CountingPart>();
    scene.BeginCreation();
    SceneObject& object = scene.CreateObject("Pinata", &part->GetTransform());
    object.SetLayer(Layer("Kinematic Environment"));
    object.GetTransform().SetPosition({0.f, kShoulderHeight, 2.5f});
    object.AddComponent<SphereCollider>().SetRadius(0.4f);
    auto& body = object.AddComponent<RigidBody>();
    body.SetUseGravity(false);  // the rope's job in the game
    body.SetMass(0.3f);
    body.SetDrag(5.f);
    pinata = &object.AddComponent<PinataBehaviour>();
    pinata->CoinTemplate = &coin;
    pinata->PinataExplosionParticles = &explosion;
    pinata->OnBurst.Subscribe([this] { ++bursts; });
    scene.EndCreation();
    for (GloveLauncherBehaviour* glove : {&player.Left(), &player.Right()})
      glove->GetGlovePropertiesBehaviour()->SetBaseDamage(16.f);
    Frame();
  }

  // Throws a glove at the piñata and waits until it is home again.
  void Throw(bool left) {
    Transform& target = pinata->GetTransform();
    ASSERT_TRUE(left ? player.Gloves->ShootLeftGlove(&target, 0.f)
                     : player.Gloves->ShootRightGlove(&target, 0.f));
    GloveLauncherBehaviour& glove = left ? player.Left() : player.Right();
    ASSERT_TRUE(FramesUntil([&] { return glove.IsMoving(); }, 0.5f));
    ASSERT_TRUE(FramesUntil([&] { return !glove.IsMoving(); }, 3.f));
  }
  std::vector<SceneObject*> Coins() const {
    std::vector<SceneObject*> coins;
    for (Transform* child : part->GetTransform().Children())
      if (child->Object().Name() == coin.Name) coins.push_back(&child->Object());
    return coins;
  }
  bool Exploded() const {
    for (Transform* child : part->GetTransform().Children())
      if (child->Object().Name() == explosion.Name) return true;
    return false;
  }

  const ObjectTemplate coin{"Test Coin", [](SceneObject& root) {
                              root.SetLayer(root.GetScene().Layers().NameToLayer("Debris"));
                              root.AddComponent<RigidBody>().SetMass(0.05f);
                              root.AddComponent<SphereCollider>().SetRadius(0.05f);
                            }};
  const ObjectTemplate explosion{"Test Explosion", [](SceneObject&) {}};
  GloveBoxer player;
  CountingPart* part = nullptr;
  PinataBehaviour* pinata = nullptr;
  int bursts = 0;
};

TEST_F(PinataTest, FiveDamagingHitsSpill125CoinsAlongTheThrowAndBurstOnce) {
  ASSERT_TRUE(pinata->IsSwinging());
  for (int hit = 1; hit <= 5; ++hit) {
    const glm::vec3 struck = pinata->GetTransform().Position();
    Throw(hit % 2 == 1);
    EXPECT_EQ(pinata->HitsLeft, 5 - hit) << "after throw " << hit;
    EXPECT_EQ(Coins().size(), static_cast<std::size_t>(25 * hit));
    if (hit == 1) {
      // The coins scatter about the direction the glove flew (straight ahead, +z).
      float forward = 0.f;
      for (SceneObject* c : Coins()) forward += c->GetTransform().Position().z - struck.z;
      EXPECT_GT(forward / 25.f, 0.2f);
    }
    if (hit < 5) {
      EXPECT_EQ(part->PinatasDestroyed, 0);
    }
  }
  EXPECT_FALSE(pinata->Object().ActiveSelf());
  EXPECT_EQ(pinata->CoinsSpilled(), 125);
  EXPECT_EQ(bursts, 1);
  EXPECT_EQ(part->PinatasDestroyed, 1);
  EXPECT_TRUE(Exploded());
}

TEST_F(PinataTest, AGloveThatHandsOverNoDamageSpillsNothingAndCountsNoHit) {
  for (GloveLauncherBehaviour* glove : {&player.Left(), &player.Right()})
    glove->GetGlovePropertiesBehaviour()->SetBaseDamage(0.f);
  Throw(true);
  EXPECT_EQ(pinata->HitsLeft, 5);
  EXPECT_TRUE(Coins().empty());
  EXPECT_FALSE(pinata->IsSwinging());  // it was touched all the same
}

TEST_F(PinataTest, AnyOtherTouchOnlyStopsTheSwaying) {
  const glm::vec3 start = pinata->GetTransform().Position();
  Frames(50);
  EXPECT_GT(glm::distance(pinata->GetTransform().Position(), start), 1e-4f);  // it sways

  // A crate of the scenery swung into it.
  SceneObject& crate = scene.CreateObject("Crate");
  crate.SetLayer(Layer("Environment"));
  crate.GetTransform().SetPosition(pinata->GetTransform().Position() + glm::vec3(0.f, 0.f, -1.f));
  crate.AddComponent<BoxCollider>().SetSize(glm::vec3(0.3f));
  auto& body = crate.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  body.SetVelocity({0.f, 0.f, 4.f});
  ASSERT_TRUE(FramesUntil([&] { return !pinata->IsSwinging(); }, 1.f));
  EXPECT_EQ(pinata->HitsLeft, 5);
  EXPECT_TRUE(Coins().empty());
  EXPECT_EQ(part->PinatasDestroyed, 0);
}

}  // namespace
}  // namespace sj
