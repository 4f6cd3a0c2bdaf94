// The pair of gloves: made from the glove kinds and worn in the hand slots, placed on the glove
// layer, punch requests turned into launches at the animation's impact frame, refusals, taking
// the gloves off and on, and slow walking while a glove is out.
#include <gtest/gtest.h>

#include <vector>

#include "game/boxers/gloves/gloves_manager.h"
#include "gloves_test_support.h"
#include "platform/core/log.h"
#include "platform/physics/colliders.h"

namespace sj {
namespace {

using testing_support::GloveArena;
using testing_support::GloveBoxer;
using testing_support::GloveBoxerOptions;

// The arena base builds the scene first, then the constructor adds one player boxer with its
// gloves already on. Tests ask its GlovesController for punches and step frames by hand, so the
// moment of request and the moment of launch can be checked apart. Tests that need another state
// build a second boxer a few units away, in the same scene.
class GlovesControllerTest : public GloveArena, public ::testing::Test {
 protected:
  GlovesControllerTest() : player(MakeBoxer()) { Frame(); }

  // Requests a punch and runs the frames up to the impact frame and a little after.
  void PunchAndRelease(bool left, Transform* target, float offset = 0.f) {
    // A true result means only that the request was taken. The glove starts to fly later, when the
    // punch clip reaches its event.
    const bool accepted = left ? player.Gloves->ShootLeftGlove(target, offset)
                               : player.Gloves->ShootRightGlove(target, offset);
    ASSERT_TRUE(accepted);
    // Eight frames of 0.02 s make 0.16 s, which is past the event at 0.1 s and before the clip
    // ends at 0.3 s. A failed assertion above leaves only this helper, so callers check again that
    // the glove is moving.
    Frames(8);
  }

  GloveBoxer player;
};

TEST_F(GlovesControllerTest, PreparedGlovesAreWornInTheHandsOnTheGloveLayer) {
  // These must stop the test on failure, because Left() and Right() dereference the launchers.
  ASSERT_TRUE(player.Gloves->LeftGloveLauncher);
  ASSERT_TRUE(player.Gloves->RightGloveLauncher);
  EXPECT_EQ(player.LeftHandSlot->CurrentProp(), player.Left().Prop.Get());
  EXPECT_EQ(player.RightHandSlot->CurrentProp(), player.Right().Prop.Get());
  EXPECT_FALSE(player.Left().IsMoving());

  // Each glove is its own object made from its kind's template, flying from its own shoulder.
  EXPECT_EQ(player.Left().Object().SourceTemplate(), &leftTemplate);
  // Templates are compared by address, so a glove made from the wrong hand's template fails even
  // though both templates build the same parts.
  EXPECT_EQ(player.Right().Object().SourceTemplate(), &rightTemplate);
  EXPECT_EQ(player.Left().SplineStartTarget.Get(), &player.Ragdoll->LeftUpperArm->Object());
  EXPECT_EQ(player.Right().SplineStartTarget.Get(), &player.Ragdoll->RightUpperArm->Object());
  EXPECT_EQ(player.Left().ArmTracker.Get(), player.LeftArm);
  EXPECT_EQ(player.Left().GetGlovePropertiesBehaviour()->GloveProperties, gloves);

  const int glovesLayer = Layer("Gloves");
  for (GloveLauncherBehaviour* glove : {&player.Left(), &player.Right()}) {
    EXPECT_EQ(glove->Object().Layer(), glovesLayer);
    for (Collider* collider : glove->Object().GetComponentsInChildren<Collider>(true))
      EXPECT_EQ(collider->Object().Layer(), glovesLayer);
  }
}

TEST_F(GlovesControllerTest, GloveLayerMayBeSetBeforeOrAfterTheGlovesAreMade) {
  // The template itself puts a glove on "Gloves", so finding "Enemy Gloves" below proves that
  // SetGlovesLayer had its effect in either order.
  const int enemyGloves = Layer("Enemy Gloves");
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "layer set before" : "layer set after");
    GloveBoxer enemy =
        MakeBoxer({.Feet = {3.f, 0.f, 0.f}, .Player = false, .PrepareGloves = false});
    if (before) enemy.Gloves->SetGlovesLayer(enemyGloves);
    enemy.Gloves->PrepareGloves();
    if (!before) enemy.Gloves->SetGlovesLayer(enemyGloves);
    for (GloveLauncherBehaviour* glove : {&enemy.Left(), &enemy.Right()}) {
      EXPECT_EQ(glove->Object().Layer(), enemyGloves);
      // The collider sits on a child object with a layer of its own, so changing the root alone
      // would leave it on the old layer.
      for (Collider* collider : glove->Object().GetComponentsInChildren<Collider>(true))
        EXPECT_EQ(collider->Object().Layer(), enemyGloves);
    }
  }
}

TEST_F(GlovesControllerTest, EquippingAgainReplacesTheGloves) {
  // A Ref turns false once its object is destroyed, while a plain pointer to the old glove would
  // be left dangling.
  Ref<SceneObject> oldLeft(&player.Left().Object());
  player.Gloves->PrepareGloves();
  Frame();
  EXPECT_FALSE(oldLeft);
  EXPECT_EQ(player.LeftHandSlot->CurrentProp(), player.Left().Prop.Get());
  // The player is the only boxer here, so two launchers mean one pair. A third would be an old
  // glove left behind.
  EXPECT_EQ(scene.FindComponents<GloveLauncherBehaviour>(true).size(), 2u);
}

TEST_F(GlovesControllerTest, GloveLeavesTheHandAtTheImpactFrameOfItsPunch) {
  Transform& mark = MakeMark({0.f, 1.5f, 6.f});
  std::vector<glm::vec3> launchedAt;
  player.Gloves->OnGloveLaunched.Subscribe([&](glm::vec3 p) { launchedAt.push_back(p); });

  ASSERT_TRUE(player.Gloves->ShootLeftGlove(&mark, -0.5f));
  // No frame has run yet, so the event is raised by the request itself with the target's position,
  // ahead of the glove leaving the hand.
  ASSERT_EQ(launchedAt.size(), 1u);
  EXPECT_EQ(launchedAt[0], mark.Position());
  EXPECT_EQ(player.LeftHandSlot->CurrentProp(), player.Left().Prop.Get())
      << "the glove stays in the hand until the impact frame";
  EXPECT_FALSE(player.Left().IsMoving());

  // The limit of 0.5 s is about 25 frames, well beyond the event at 0.1 s.
  ASSERT_TRUE(FramesUntil([&] { return player.Left().IsMoving(); }, 0.5f));
  EXPECT_FALSE(player.LeftHandSlot->HasProp());
  EXPECT_EQ(player.Left().CurrentTarget(), mark.Position());
  EXPECT_FLOAT_EQ(player.Left().CurrentCurvature(), -0.5f);
  EXPECT_TRUE(player.RightHandSlot->HasProp()) << "the other glove stays worn";
}

TEST_F(GlovesControllerTest, BothGlovesInOneAnimationFlyAtTheLatestTargetAndCurvature) {
  Transform& first = MakeMark({-2.f, 1.5f, 6.f});
  Transform& second = MakeMark({2.f, 1.5f, 7.f});
  ASSERT_TRUE(player.Gloves->ShootLeftGlove(&first, -1.f));
  Frame();  // the left punch starts; its impact frame is still ahead
  // Target and curvature are shared by both hands. This second request replaces the first mark and
  // turns -1 into 3, clamped to 1, before the left glove has left, so the left glove flies with
  // the right one's values.
  ASSERT_TRUE(player.Gloves->ShootRightGlove(&second, 3.f));
  EXPECT_FLOAT_EQ(player.Gloves->Offset(), 1.f) << "the curvature is clamped to -1..1";
  ASSERT_TRUE(FramesUntil([&] { return player.Left().IsMoving(); }, 0.5f));
  EXPECT_EQ(player.Left().CurrentTarget(), second.Position());
  EXPECT_FLOAT_EQ(player.Left().CurrentCurvature(), 1.f);
}

TEST_F(GlovesControllerTest, RequestsAreRefusedWhileFlyingDownOrNotAlive) {
  Transform& mark = MakeMark({0.f, 1.5f, 6.f});
  PunchAndRelease(true, &mark);
  ASSERT_TRUE(player.Left().IsMoving());
  EXPECT_FALSE(player.Gloves->ShootLeftGlove(&mark, 0.f)) << "a flying glove";
  EXPECT_TRUE(player.Gloves->ShootRightGlove(&mark, 0.f)) << "the other glove is free";

  // The extra boxers stand 4 units to either side, clear of the player and of each other.
  GloveBoxer down = MakeBoxer({.Feet = {4.f, 0.f, 0.f}});
  Frame();
  down.Balance->Unpin();
  EXPECT_FALSE(down.Gloves->ShootLeftGlove(&mark, 0.f)) << "knocked down";
  EXPECT_FALSE(down.Gloves->ShootRightGlove(&mark, 0.f)) << "knocked down";

  GloveBoxer dead = MakeBoxer({.Feet = {-4.f, 0.f, 0.f}});
  Frame();
  // Taking away exactly the current health leaves 0.
  dead.Health->UpdateHealth(-dead.Health->CurrentHealth());
  EXPECT_FALSE(dead.Gloves->ShootLeftGlove(&mark, 0.f)) << "dead";
  // No frame runs between the request and this check, so a trigger set by mistake could not have
  // been used up by the animator yet.
  EXPECT_FALSE(dead.BodyAnimator->GetBool(GlovesController::LeftHook))
      << "a refused request plays no punch";
}

TEST_F(GlovesControllerTest, PunchWithoutTargetTakesTheGloveOffAndLaunchesNothing) {
  // A null target is still an accepted request: the punch plays and its event empties the hand,
  // but there is nowhere to fly.
  ASSERT_TRUE(player.Gloves->ShootRightGlove(nullptr, 0.f));
  Frames(10);
  EXPECT_FALSE(player.RightHandSlot->HasProp()) << "taken off at the impact frame";
  EXPECT_FALSE(player.Right().IsMoving());
  // With the ten frames before, this makes 0.8 s, so the 0.3 s clip is long over and going back to
  // idle has not put the glove on again.
  Frames(30);
  EXPECT_FALSE(player.RightHandSlot->HasProp()) << "it stays off";

  // Getting up from the back puts both gloves on again.
  player.Balance->OnGetUpFromBack.Raise();
  EXPECT_EQ(player.RightHandSlot->CurrentProp(), player.Right().Prop.Get());
}

TEST_F(GlovesControllerTest, InterruptedPunchLaunchesNothing) {
  Transform& mark = MakeMark({0.f, 1.5f, 6.f});
  ASSERT_TRUE(player.Gloves->ShootLeftGlove(&mark, 0.f));
  Frame();  // the punch starts
  // Something else plays before the impact frame.
  player.BodyAnimator->Play("Idle", testing_support::kLeftArmLayer);
  // These 20 frames last 0.4 s, longer than the whole clip, so an impact event still pending would
  // have shown itself by now.
  Frames(20);
  EXPECT_FALSE(player.Left().IsMoving());
  EXPECT_TRUE(player.LeftHandSlot->HasProp());
}

TEST_F(GlovesControllerTest, DeathTakesTheGlovesOffAndOnlyExactlyZeroHealthKeepsThemOff) {
  // Both rows count as dead, as the HasDied check confirms, so death alone does not keep the
  // gloves off. The put-on step looks at the health value itself, and 0.5 lets the gloves return
  // while 0 does not.
  struct Case {
    float healthLeft;
    bool wornAfterPutOn;
  };
  for (const Case& c : {Case{0.f, false}, Case{0.5f, true}}) {
    SCOPED_TRACE(c.healthLeft);
    GloveBoxer boxer = MakeBoxer({.Feet = {4.f, 0.f, 0.f}});
    Frame();
    // The change is the wanted value minus the current one: from 100, for example, a row of 0.5
    // would add -99.5.
    boxer.Health->UpdateHealth(c.healthLeft - boxer.Health->CurrentHealth());
    ASSERT_TRUE(boxer.Health->HasDied());
    Frame();
    // The glove's return on death may put it back on unless the health is exactly 0.
    EXPECT_EQ(boxer.LeftHandSlot->HasProp(), c.wornAfterPutOn);
    // Taking the left glove off first gives PutOnGloves real work in the 0.5 row, where the glove
    // is already back in its slot.
    boxer.Gloves->TakeOffLeftGlove();
    boxer.Gloves->PutOnGloves();
    EXPECT_EQ(boxer.LeftHandSlot->HasProp(), c.wornAfterPutOn);
    EXPECT_EQ(boxer.RightHandSlot->HasProp(), c.wornAfterPutOn);
  }
}

TEST_F(GlovesControllerTest, WalksSlowlyWhileAGloveIsOut) {
  const float walking = player.Controller->MovementSpeed;
  // If the two speeds were equal, the checks below would pass without showing any change.
  ASSERT_NE(walking, GlovesController::PUNCHING_SPEED);
  Transform& mark = MakeMark({0.f, 1.5f, 30.f});  // out of reach: a full throw
  PunchAndRelease(true, &mark);
  ASSERT_TRUE(player.Left().IsMoving());
  EXPECT_FLOAT_EQ(player.Controller->MovementSpeed, GlovesController::PUNCHING_SPEED);
  ASSERT_TRUE(FramesUntil([&] { return !player.Left().IsMoving(); }));
  // The speed is read one frame after the glove has stopped, not in the same frame.
  Frame();
  EXPECT_FLOAT_EQ(player.Controller->MovementSpeed, walking);
}

TEST_F(GlovesControllerTest, TurningOffAndDestroyingTheGloves) {
  player.Gloves->TurnOnGloves(false);
  // Turning off only deactivates the objects. The launchers stay valid, which is why Left() can
  // still be used here and the same gloves can be turned on again.
  EXPECT_FALSE(player.Left().Object().ActiveSelf());
  EXPECT_FALSE(player.Right().Object().ActiveSelf());
  player.Gloves->TurnOnGloves(true);
  EXPECT_TRUE(player.Left().Object().ActiveSelf());

  player.Gloves->DestroyGloves();
  Frame();
  EXPECT_FALSE(player.Gloves->LeftGloveLauncher);
  EXPECT_FALSE(player.Gloves->RightGloveLauncher);
  EXPECT_TRUE(scene.FindComponents<GloveLauncherBehaviour>(true).empty());
  // The path is built as a child of the glove but can be detached from it, so destroying the
  // glove's root would not be enough to remove it.
  EXPECT_TRUE(scene.FindComponents<Spline>(true).empty()) << "the detached paths go too";
}

TEST_F(GlovesControllerTest, MissingKindFallsBackToTheManagersRegularGloves) {
  auto& manager = scene.CreateObject("Gloves Manager").AddComponent<GlovesManager>();
  manager.RegularGloves = gloves;
  GloveBoxer boxer = MakeBoxer({.Feet = {4.f, 0.f, 0.f}, .PrepareGloves = false});
  // Only the left kind is cleared, and this must come before PrepareGloves, which is where the
  // kinds are turned into gloves.
  boxer.Gloves->LeftGlove = nullptr;
  boxer.Gloves->PrepareGloves();
  ASSERT_TRUE(boxer.Gloves->LeftGloveLauncher);
  EXPECT_EQ(boxer.Left().GetGlovePropertiesBehaviour()->GloveProperties, gloves);
}

TEST_F(GlovesControllerTest, KindWithoutTemplateLeavesThatHandBareWithALogLine) {
  LogCapture capture(scene.GetLog());
  // The kind is copied because the arena's own one is shared with the player, whose gloves must
  // keep their template.
  auto broken = std::make_shared<GloveProperties>(*gloves);
  broken->LeftGloveTemplate = nullptr;
  GloveBoxer boxer = MakeBoxer({.Feet = {4.f, 0.f, 0.f}, .PrepareGloves = false});
  boxer.Gloves->LeftGlove = broken;
  boxer.Gloves->PrepareGloves();
  EXPECT_FALSE(boxer.Gloves->LeftGloveLauncher);
  EXPECT_TRUE(boxer.Gloves->RightGloveLauncher);
  EXPECT_TRUE(capture.Contains("no left glove template"));
  // The right hand has to go on working alone. The null target keeps this to whether the request
  // is accepted.
  EXPECT_TRUE(boxer.Gloves->ShootRightGlove(nullptr, 0.f));
}

}  // namespace
}  // namespace sj
