// The level objects that need no boxer: the glass pane that shatters into its shards once, and
// the pushable prop that changes its layer as it is punched, flies and comes to rest.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/arena/destructible_glass.h"
#include "game/arena/pushable_environment_behaviour.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

// Serves as both the fixed physics step and the frame time, so frames and steps go together and 50
// frames are one second.
constexpr float kStep = 0.02f;

// Common ground for glass and props: a scene with physics, tweens and a floor. The physics world
// and the tween runner are in place before any object is made.
class ArenaObjectTest : public ::testing::Test {
 protected:
  ArenaObjectTest() {
    scene.GetLog().SetStderr(false);
    scene.GetTime().SetFixedDeltaTime(kStep);
    world = &scene.AddModule<PhysicsWorld>(scene);
    TweenRunner::Of(scene);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(Layer("Floor"));
    // The floor box is 1 high and centred at -0.5, so its top lies at y = 0 and heights in the
    // tests are heights above the floor.
    floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
    floor.AddComponent<BoxCollider>().SetSize({40.f, 1.f, 40.f});
  }
  int Layer(const char* name) { return scene.Layers().NameToLayer(name); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(kStep);
  }
  // A ball on `layer` flying along +z from `from`.
  SceneObject& Ball(const char* layer, const glm::vec3& from, float speed) {
    // Without gravity the ball keeps its height and flies straight, so where it strikes follows
    // from its start. At speed 10 it covers 0.2 per frame.
    SceneObject& ball = scene.CreateObject("Ball");
    ball.SetLayer(Layer(layer));
    ball.GetTransform().SetPosition(from);
    ball.AddComponent<SphereCollider>().SetRadius(0.15f);
    auto& body = ball.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({0.f, 0.f, speed});
    return ball;
  }

  Scene scene;
  PhysicsWorld* world = nullptr;
};

// --- Glass ---------------------------------------------------------------------------------------

class GlassTest : public ArenaObjectTest {
 protected:
  GlassTest() {
    // The pane, its shards and the glass component are put together inside one creation bracket,
    // so the mask and the children are in place when creation ends.
    scene.BeginCreation();
    room = &scene.CreateObject("Room");
    pane = &scene.CreateObject("Pane", &room->GetTransform());
    pane->SetLayer(Layer("Environment"));
    pane->GetTransform().SetPosition({0.f, 1.f, 3.f});
    pane->AddComponent<BoxCollider>().SetSize({2.f, 2.f, 0.1f});
    // Three shards side by side, prepared as dormant: inactive, kinematic and with the collider
    // off. The shattering test checks that each of these is reversed.
    for (const float x : {-0.5f, 0.f, 0.5f}) {
      SceneObject& shard = scene.CreateObject("Shard", &pane->GetTransform());
      shard.GetTransform().SetLocalPosition({x, 0.f, 0.f});
      shard.AddComponent<BoxCollider>().SetSize({0.4f, 1.8f, 0.1f});
      shard.GetComponent<BoxCollider>()->SetEnabled(false);
      shard.AddComponent<RigidBody>().SetKinematic(true);
      shard.SetActive(false);
    }
    glass = &pane->AddComponent<DestructibleGlass>();
    glass->glovesLayerMask = scene.Layers().Mask({"Gloves"});
    scene.EndCreation();
    Frames(1);
  }
  SceneObject* room = nullptr;
  SceneObject* pane = nullptr;
  DestructibleGlass* glass = nullptr;
};

TEST_F(GlassTest, AGloveShattersThePaneIntoFlyingShardsThatShrinkAway) {
  // Counts the three shards made by the fixture.
  ASSERT_EQ(glass->GlassPieces().size(), 3u);  // the inactive shards are found too
  // A Ref turns false when its object is destroyed, which is how the test notices the break. A raw
  // pointer would dangle.
  const Ref<SceneObject> struck(pane);
  // The ball starts with its front at z = 1.65 and the pane's face is at 2.95. The gap of 1.3
  // takes about 7 frames at 0.2 each, well inside the 50 allowed.
  Ball("Gloves", {0.3f, 1.f, 1.5f}, 10.f);
  // Copied before the blow, because the glass component goes away together with its pane.
  std::vector<Ref<RigidBody>> shards = glass->GlassPieces();
  // The wait sits in a lambda so that its outcome can be asserted. It stops on the frame the pane
  // disappears, while the shards are still fresh.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 50 && struck; ++i) Frames(1);
    return !struck;
  }());
  for (const Ref<RigidBody>& piece : shards) {
    RigidBody* shard = piece.Get();
    ASSERT_TRUE(shard);
    EXPECT_TRUE(shard->Object().ActiveSelf());
    EXPECT_FALSE(shard->IsKinematic());
    EXPECT_TRUE(shard->GetComponent<BoxCollider>()->Enabled());
    // The shards now hang under the pane's parent, so destroying the pane does not take them
    // along.
    EXPECT_EQ(shard->GetTransform().Parent(), &room->GetTransform());
    EXPECT_GT(shard->Velocity().z, 0.f);  // away from the blow
  }
  // Off to the left of the blow, the left shard flies left.
  EXPECT_LT(shards[0]->Velocity().x, 0.f);
  // A quarter of a second past the shard lifetime the pieces still exist but are already smaller.
  // A further 0.4 s, about 20 frames, sees them gone.
  Frames(static_cast<int>((DestructibleGlass::SHARD_LIFETIME + 0.25f) / kStep));
  EXPECT_LT(shards[1]->GetTransform().LocalScale().x, 1.f);  // shrinking
  Frames(static_cast<int>(0.4f / kStep));
  for (const Ref<RigidBody>& piece : shards) EXPECT_FALSE(piece);
}

TEST_F(GlassTest, ItBreaksOnceAndOnlyForWhatItsMaskNames) {
  LogCapture log(scene.GetLog());
  // This ball reaches the pane within about 4 frames, so 20 are plenty for a hit. Its layer is not
  // in the mask, so the pane must stand.
  Ball("Default", {0.f, 1.f, 2.f}, 10.f);
  Frames(20);
  EXPECT_FALSE(glass->IsBroken());

  // Two calls with no frame between them: the second finds the pane already broken, and the single
  // log line shows that it did nothing.
  glass->Break({0.f, 1.f, 2.f});
  glass->Break({0.f, 1.f, 2.f});
  Frames(1);
  int lines = 0;
  for (const std::string& line : log.Lines())
    lines += line.find("Glass broken") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(ExplosionImpulseTest, FallsOffWithDistanceAndStopsAtTheRadius) {
  const glm::vec3 centre(0.f);
  // The strength falls in a straight line to zero at the radius: at distance 5 of 10, half of 5 is
  // left, 2.5, pointing away from the centre. Distance 12 is beyond the radius and gives nothing.
  // Exactly at the centre there is no direction, so the full 5 goes upward. A radius of 0 gives
  // zero instead of a division by it.
  EXPECT_EQ(ExplosionImpulse(5.f, centre, 10.f, {5.f, 0.f, 0.f}), glm::vec3(2.5f, 0.f, 0.f));
  EXPECT_EQ(ExplosionImpulse(5.f, centre, 10.f, {0.f, 0.f, 12.f}), glm::vec3(0.f));
  EXPECT_EQ(ExplosionImpulse(5.f, centre, 10.f, centre), glm::vec3(0.f, 5.f, 0.f));
  EXPECT_EQ(ExplosionImpulse(5.f, centre, 0.f, {1.f, 0.f, 0.f}), glm::vec3(0.f));
}

// --- Pushable props ------------------------------------------------------------------------------

class PushableTest : public ArenaObjectTest {
 protected:
  PushableTest() {
    scene.BeginCreation();
    SceneObject& crate = scene.CreateObject("Crate");
    crate.SetLayer(Layer("Pushable"));
    crate.GetTransform().SetPosition({0.f, 0.5f, 3.f});
    crate.AddComponent<BoxCollider>();
    body = &crate.AddComponent<RigidBody>();
    body->SetMass(5.f);
    prop = &crate.AddComponent<PushableEnvironmentBehaviour>();
    prop->glovesLayerMask = scene.Layers().Mask({"Gloves"});
    prop->environmentLayer = Layer("Environment");
    prop->pushableLayer = Layer("Pushable");
    scene.EndCreation();
    // Lets the crate settle on the floor, so that the tests start from a prop at rest.
    Frames(10);
  }
  int LayerNow() { return prop->Object().Layer(); }
  RigidBody* body = nullptr;
  PushableEnvironmentBehaviour* prop = nullptr;
};

TEST_F(PushableTest, APunchedPropTurnsSolidAndRestsOnItsPushableLayerOnlyOnceSlow) {
  ASSERT_EQ(LayerNow(), Layer("Pushable"));
  Ball("Gloves", {0.f, 0.5f, 1.5f}, 12.f);
  // Waits for the layer to change and not for a set number of frames, so the test does not depend
  // on the exact moment of contact.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 30 && LayerNow() != Layer("Environment"); ++i) Frames(1);
    return LayerNow() == Layer("Environment");
  }());
  // While it still moves faster than the rest speed it stays solid scenery.
  while (glm::length(body->Velocity()) >= PushableEnvironmentBehaviour::REST_SPEED) {
    EXPECT_EQ(LayerNow(), Layer("Environment"));
    Frames(1);
    // Gives up after ten seconds of scene time, so a prop that never slows down cannot hang the
    // test.
    if (scene.GetTime().Now() > 10.0) break;
  }
  // The layer is looked at a frame after the speed has dropped, giving the prop a chance to notice
  // that it is slow.
  Frames(1);
  EXPECT_EQ(LayerNow(), Layer("Pushable"));
}

TEST_F(PushableTest, AFastPropThatNoGloveTouchedTurnsSolidToo) {
  // No ball is involved, so speed alone must turn the prop solid. A speed of 6 does so, while the
  // 2 used further down does not.
  body->SetVelocity({0.f, 0.f, 6.f});  // shoved by something else
  Frames(1);
  EXPECT_EQ(LayerNow(), Layer("Environment"));
  // Something slow on the pushable layer stays there.
  prop->Object().SetLayer(Layer("Pushable"));
  // Layer and speed are both set by hand before the next frame, so the prop is judged as a slow
  // one on its pushable layer, with nothing carried over from the fast run.
  body->SetVelocity({0.f, 0.f, 2.f});
  Frames(1);
  EXPECT_EQ(LayerNow(), Layer("Pushable"));
}

}  // namespace
}  // namespace sj
