// The punching trap of the scenery: the block's damage and recharge, the pressure button, and
// the trap that turns toward the player's target before it punches.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/core/target_list_part.h"
#include "game/traps/glove_trap_controller.h"
#include "game/player/player_behaviour.h"
#include "game/traps/punch_button_trigger.h"
#include "game/traps/punch_souce.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// Serves as both the fixed step and the frame time in the block and button tests, so step counts
// convert to time: 10 steps are 0.2 s.
constexpr float kStep = 0.02f;

// The states have no clips, since the tests ask which state the animator is in and never look at a
// pose.
std::shared_ptr<const AnimatorController> TrapController() {
  auto controller = std::make_shared<AnimatorController>("Trap");
  AnimatorLayer& layer = controller->AddLayer("Base");
  for (const char* state : {"Idle", "Punch", "Push"}) layer.AddEmptyState(state);
  return controller;
}

class PunchSouceTest : public ::testing::Test {
 protected:
  PunchSouceTest() {
    scene.GetTime().SetFixedDeltaTime(kStep);
    source = &scene.CreateObject("Punch Block").AddComponent<PunchSouce>();
    source->baseDamage = 40.f;
    Steps(1);  // its first frame: physics steps reach it from the next one
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(kStep);
  }
  Scene scene;
  PunchSouce* source = nullptr;
};

// The blow refused at 0.2 s still restarts the recharge. 25 steps later, 0.5 s after it, the block
// is not ready; 10 more make 0.7 s and it deals 40 again, so the recharge lies between those two
// times. Damage reads the current value without counting as a blow, or the last check would fail.
TEST_F(PunchSouceTest, BlockStruckTwiceWithinItsRechargeHurtsOnce) {
  Steps(1);
  EXPECT_FLOAT_EQ(source->GetDamage(100.f), 40.f);
  Steps(10);  // 0.2 s: still recharging
  EXPECT_FLOAT_EQ(source->GetDamage(100.f), 0.f);
  // Each blow restarts the recharge.
  Steps(25);
  EXPECT_FLOAT_EQ(source->Damage(), 0.f);
  Steps(10);
  EXPECT_FLOAT_EQ(source->GetDamage(100.f), 40.f);
}

TEST_F(PunchSouceTest, BlockMayDealAShareOfTheVictimsMaximumHealth) {
  source->baseDamage = 0.25f;
  source->asMaxHealthMultiplier = true;
  Steps(1);
  // A quarter of the victim's 300 maximum: 0.25 * 300 = 75.
  EXPECT_FLOAT_EQ(source->GetDamage(300.f), 75.f);
  EXPECT_FLOAT_EQ(source->GetTravelTime(), 0.f);
}

TEST_F(PunchSouceTest, TravelDirectionIsTheLastStepsDisplacement) {
  // The first move and step set the position that the next step is measured from. The result is
  // the raw displacement, 0.5 along z, not a unit vector, and a step without movement brings it
  // back to zero.
  source->GetTransform().SetPosition({2.f, 0.f, 0.f});
  Steps(1);
  source->GetTransform().SetPosition({2.f, 0.f, 0.5f});
  Steps(1);
  EXPECT_EQ(source->GetTravelDirection(), glm::vec3(0.f, 0.f, 0.5f));
  Steps(1);
  EXPECT_EQ(source->GetTravelDirection(), glm::vec3(0.f));
}

class PunchButtonTest : public ::testing::Test {
 protected:
  PunchButtonTest() {
    scene.GetLog().SetStderr(false);
    PhysicsWorld::Of(scene);
    button = &scene.CreateObject("Button");
    auto& volume = button->AddComponent<BoxCollider>();
    volume.SetSize({1.f, 0.5f, 1.f});
    volume.SetTrigger(true);
    animator = &button->AddComponent<Animator>();
    animator->SetController(TrapController());
    trigger = &button->AddComponent<PunchButtonTrigger>();
    trigger->sbjAnimator = animator;
    trigger->root = button;
    trigger->Triggered.Subscribe([this] { ++presses; });
  }
  // The visitor waits 5 units up, far outside the button's volume, which reaches 0.25 above its
  // centre. Without gravity and kinematic, it stays wherever the test puts it.
  SceneObject& Visitor(const char* layer, Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject("Visitor", parent);
    o.SetLayer(scene.Layers().NameToLayer(layer));
    o.GetTransform().SetPosition({0.f, 5.f, 0.f});
    o.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& body = o.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetKinematic(true);
    return o;
  }
  // One frame passes with the visitor still away, so the contact begins with the move to the
  // origin. Three more frames keep it there.
  void StepOnto(SceneObject& visitor) {
    scene.RunFrame(kStep);
    visitor.GetTransform().SetPosition({0.f, 0.f, 0.f});
    for (int i = 0; i < 3; ++i) scene.RunFrame(kStep);
  }
  Scene scene;
  SceneObject* button = nullptr;
  Animator* animator = nullptr;
  PunchButtonTrigger* trigger = nullptr;
  int presses = 0;
};

TEST_F(PunchButtonTest, PlayerPressesTheButton) {
  StepOnto(Visitor("Player"));
  // Staying on the button for three frames counts as one press.
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(animator->IsInState("Push"));
}

TEST_F(PunchButtonTest, CrowdEnemiesAndTheButtonsOwnPartsDoNotPressIt) {
  StepOnto(Visitor("SimpleEnemy"));
  // This visitor is a child of the button, which is also the trigger's root.
  StepOnto(Visitor("Default", &button->GetTransform()));
  EXPECT_EQ(presses, 0);
  EXPECT_FALSE(animator->IsInState("Push"));
}

class GloveTrapTest : public ::testing::Test {
 protected:
  GloveTrapTest() {
    scene.GetLog().SetStderr(false);
    part = &scene.CreateObject("Arena Part").AddComponent<TargetListPart>();
    SceneObject& player = scene.CreateObject("Player", &part->GetTransform());
    part->Player = &player.AddComponent<PlayerBehaviour>();
    SceneObject& trapObject = scene.CreateObject("Trap", &part->GetTransform());
    trapObject.GetTransform().SetPosition({0.f, 0.f, 0.f});
    animator = &trapObject.AddComponent<Animator>();
    animator->SetController(TrapController());
    trap = &trapObject.AddComponent<GloveTrapController>();
    trap->punchBlockAnimator = animator;
    trap->animatedRoot = &trapObject;
    trap->rotateTowards = true;
    scene.RunFrame(1.f / 60);
  }
  void RealSeconds(float seconds) {
    for (float t = 0.f; t < seconds; t += 1.f / 60) scene.RunFrame(1.f / 60);
  }
  // Zero along +Z and 90 along +X. The target at (3, 1.6, 3) therefore lies at atan2(3, 3) = 45
  // degrees from a trap at the origin.
  float Yaw() const {
    const glm::vec3 forward = trap->GetTransform().Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
  }
  Scene scene;
  TargetListPart* part = nullptr;
  Animator* animator = nullptr;
  GloveTrapController* trap = nullptr;
};

TEST_F(GloveTrapTest, TurnsTowardThePlayersTargetThenPunches) {
  Transform& target = scene.CreateObject("Enemy Head").GetTransform();
  // Placed above the trap, so that aiming straight at it would pitch the trap upward; the last
  // check demands a level forward direction.
  target.SetPosition({3.f, 1.6f, 3.f});
  part->AddTarget(target);
  // Time all but stands still: the trap's delays run in real time.
  scene.GetTime().SetTimeScale(0.01f);
  trap->Punch();
  EXPECT_TRUE(trap->IsPunching());
  trap->Punch();  // a second press while punching changes nothing
  // Between 0.1 s and 0.3 s of real time the trap enters its punch state, and by 0.7 s it accepts
  // a new press. At this time scale those 0.7 s are just 0.007 s of game time.
  RealSeconds(0.1f);
  EXPECT_FALSE(animator->IsInState("Punch"));
  RealSeconds(0.2f);
  EXPECT_TRUE(animator->IsInState("Punch"));
  EXPECT_TRUE(trap->IsPunching());
  RealSeconds(0.4f);
  EXPECT_FALSE(trap->IsPunching());
  // The yaw is read after another 0.3 s at normal speed, when the turn has had game time to
  // finish.
  scene.GetTime().SetTimeScale(1.f);
  RealSeconds(0.3f);
  EXPECT_NEAR(Yaw(), 45.f, 0.5f);
  EXPECT_NEAR(trap->GetTransform().Forward().y, 0.f, 1e-4f) << "level: yaw only";
}

TEST_F(GloveTrapTest, PunchesAtOnceWhenItDoesNotTurn) {
  // No frame is run after the press, so the state has to change inside the call, and the trap is
  // not left waiting.
  trap->rotateTowards = false;
  trap->Punch();
  EXPECT_TRUE(animator->IsInState("Punch"));
  EXPECT_FALSE(trap->IsPunching());
}

}  // namespace
}  // namespace sj
