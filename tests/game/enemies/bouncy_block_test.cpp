// The bouncy block with a real boxer: its trigger pops the face out and throws the boxer back
// along the block's forward, its solid face throws harder without popping, and a second contact
// within the cooldown is ignored.
#include "game/enemies/bouncy_block.h"

#include <gtest/gtest.h>

#include "game/boxers/gloves/gloves_test_support.h"
#include "platform/animation/tween_runner.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;

class BouncyBlockTest : public GloveArena, public ::testing::Test {
 protected:
  BouncyBlockTest() : boxer(MakeBoxer({.Feet = {5.f, 0.f, 0.f}})) {
    TweenRunner::Of(scene);
    Frames(static_cast<int>(1.f / kStep));  // the clock runs past the first cooldown
  }

  // A block at the origin facing -z; its trigger zone reaches from z -0.5 to -1.
  void MakeBlock(bool withZone) {
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Bouncy Block");
    root.GetTransform().SetRotation(EulerDegrees({0.f, 180.f, 0.f}));
    SceneObject& face = scene.CreateObject("Face", &root.GetTransform());
    SceneObject& pad = scene.CreateObject("Pad", &face.GetTransform());
    pad.SetLayer(Layer("Environment"));
    pad.GetTransform().SetLocalPosition({0.f, 0.5f, 0.f});
    pad.AddComponent<BoxCollider>();
    if (withZone) {
      SceneObject& zone = scene.CreateObject("Zone", &face.GetTransform());
      zone.SetLayer(Layer("Environment"));
      zone.GetTransform().SetLocalPosition({0.f, 1.f, 0.75f});
      auto& trigger = zone.AddComponent<BoxCollider>();
      trigger.SetSize({1.f, 2.f, 0.5f});
      trigger.SetTrigger(true);
    }
    face.AddComponent<RigidBody>().SetKinematic(true);
    block = &face.AddComponent<BouncyBlock>();
    block->playerLayerMask = Mask({"Player", "Enemy"});
    scene.EndCreation();
    Frames(1);
  }
  // The mover's body goes where a push leaves it, so it is placed itself.
  void StandAt(float z) { boxer.Controller->GetTransform().SetPosition({0.f, 0.f, z}); }
  void AwaySeconds(float seconds) {
    StandAt(-6.f);
    Frames(static_cast<int>(seconds / kStep));
  }
  float FaceZ() const { return block->GetTransform().LocalPosition().z; }

  GloveBoxer boxer;
  BouncyBlock* block = nullptr;
};

TEST_F(BouncyBlockTest, ItsTriggerPopsTheFaceOutAndThrowsTheBoxerAlongItsForward) {
  MakeBlock(true);
  StandAt(-1.f);
  ASSERT_TRUE(FramesUntil([&] { return boxer.Controller->IsBeingKnockedBack(); }, 0.2f));
  const float reacted = block->CollisionTime();
  EXPECT_GT(reacted, 1.f);
  const float from = boxer.Controller->GetTransform().Position().z;
  Frames(static_cast<int>(block->fowrardDuration / kStep) + 1);
  EXPECT_GT(FaceZ(), block->distance * 0.85f);  // out...
  EXPECT_LT(boxer.Controller->GetTransform().Position().z, from - 1.f);
  Frames(static_cast<int>(0.3f / kStep));
  EXPECT_FALSE(boxer.Controller->IsBeingKnockedBack());  // a short throw
  Frames(static_cast<int>(block->backwardDuration / kStep));
  EXPECT_NEAR(FaceZ(), 0.f, 1e-3f);  // ...and back
}

TEST_F(BouncyBlockTest, ItsSolidFaceThrowsLongerWithoutPoppingOut) {
  MakeBlock(false);
  StandAt(-0.6f);  // the boxer's capsule runs into the face
  ASSERT_TRUE(FramesUntil([&] { return boxer.Controller->IsBeingKnockedBack(); }, 0.2f));
  Frames(static_cast<int>(1.f / kStep));
  EXPECT_TRUE(boxer.Controller->IsBeingKnockedBack());
  EXPECT_FLOAT_EQ(FaceZ(), 0.f);
}

struct CooldownCase {
  float secondsAway;
  bool reactsAgain;
};

class BouncyCooldownTest : public BouncyBlockTest,
                           public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(BouncyCooldownTest, ASecondEntryReactsOnlyAfterTheCooldown) {
  MakeBlock(true);
  StandAt(-1.f);
  ASSERT_TRUE(FramesUntil([&] { return block->CollisionTime() > 0.f; }, 0.2f));
  const float first = block->CollisionTime();
  AwaySeconds(GetParam().secondsAway);
  StandAt(-1.f);
  Frames(3);
  EXPECT_EQ(block->CollisionTime() != first, GetParam().reactsAgain);
}

INSTANTIATE_TEST_SUITE_P(Cooldown, BouncyCooldownTest,
                         ::testing::Values(CooldownCase{0.2f, false}, CooldownCase{0.7f, true}),
                         [](const auto& info) {
                           return info.param.reactsAgain ? "AfterIt" : "WithinIt";
                         });

}  // namespace
}  // namespace sj
