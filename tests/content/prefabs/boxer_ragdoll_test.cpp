// The whole boxer body on a floor: the puppet standing under the animation, knocked down by a
// hard blow and getting up, dying limp and frozen, resurrected, and a glove held in a hand slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs/boxer_body.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "platform/animation/animation_event_receiver.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

constexpr int kFloor = 9;
constexpr int kGloves = 3;
constexpr int kEnemyGloves = 6;

// Stands in for the boxer's movement: keeps the mover on the floor at a set velocity.
struct MoverDriver : Component {
  CharacterMover* Mover = nullptr;
  glm::vec3 Velocity{0.f};
  float fall = 0.f;
  void OnPhysicsStep() override {
    Mover->CheckForGround();
    fall = Mover->IsGrounded() ? 0.f : fall - 9.81f * GetTime().DeltaTime();
    Mover->SetVelocity(Velocity + glm::vec3(0.f, fall, 0.f));
  }
};

struct PunchEvents : Component, AnimationEventReceiver {
  std::vector<std::string> Calls;
  std::function<void(std::string_view)> Then;
  bool OnAnimationEvent(std::string_view function, const AnimationEventArgs&) override {
    Calls.emplace_back(function);
    if (Then) Then(function);
    return true;
  }
};

class BoxerRagdollTest : public ::testing::Test {
 protected:
  BoxerRagdollTest() : world(scene.AddModule<PhysicsWorld>(scene)) {
    scene.GetLog().SetStderr(false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(kFloor);
    auto& box = floor.AddComponent<BoxCollider>();
    box.SetSize({40.f, 1.f, 40.f});
    box.SetCenter({0.f, -0.5f, 0.f});
    // As in the game: gloves pass through their own boxer's mover and ragdoll.
    world.SetLayerCollision(kEnemyGloves, 8, false);
    world.SetLayerCollision(kGloves, LayerTable::kPlayerRagdoll, false);
    SceneObject& root = scene.CreateObject("Boxer");
    rig = BuildBoxerBody(root);
    driver = &rig.Body->AddComponent<MoverDriver>();
    driver->Mover = rig.Mover;
  }

  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) scene.RunFrame(1.f / 60.f);
  }

  float Error(BoxerBone bone) const {
    return glm::distance(rig.Part(bone).GetTransform().Position(), rig.Skeleton.Bone(bone).Position());
  }
  float WorstError() const {
    float worst = 0.f;
    for (const BoxerBoneInfo& info : kBoxerSkeleton) worst = std::max(worst, Error(info.Bone));
    return worst;
  }
  float Height(BoxerBone bone) const { return rig.Part(bone).GetTransform().Position().y; }

  // A heavy ball at the head from the front, on the enemies' glove layer.
  void Strike() {
    SceneObject& ball = scene.CreateObject("Blow");
    ball.SetLayer(kEnemyGloves);
    ball.GetTransform().SetPosition(rig.Part(BoxerBone::Head).GetTransform().Position() +
                                    glm::vec3(0.f, 0.14f, 0.6f));
    auto& body = ball.AddComponent<RigidBody>();
    body.SetMass(15.f);
    body.SetUseGravity(false);
    ball.AddComponent<SphereCollider>().SetRadius(0.15f);
    body.SetVelocity({0.f, 0.f, -12.f});
  }

  Scene scene;
  PhysicsWorld& world;
  BoxerRig rig;
  MoverDriver* driver = nullptr;
};

TEST_F(BoxerRagdollTest, StandsAndWalksUnderItsAnimation) {
  Run(1.f);
  EXPECT_LT(WorstError(), 0.01f);
  EXPECT_GT(Height(BoxerBone::Head), 1.45f);

  driver->Velocity = {0.f, 0.f, 3.f};
  rig.BodyAnimator->SetFloat(kBoxerForward, 1.f);
  for (int i = 0; i < 90; ++i) {
    scene.RunFrame(1.f / 60.f);
    ASSERT_EQ(rig.Balance->State(), BalanceState::Standing) << "frame " << i;
    for (BoxerBone bone : {BoxerBone::Pelvis, BoxerBone::Chest, BoxerBone::Head})
      EXPECT_LT(Error(bone), 0.08f) << BoxerBoneName(bone) << " frame " << i;
  }
  EXPECT_GT(rig.Part(BoxerBone::Pelvis).GetTransform().Position().z, 4.f);
  EXPECT_GT(Height(BoxerBone::Head), 1.45f);
}

TEST_F(BoxerRagdollTest, AHardBlowKnocksItDownAndItGetsUpSayingFromWhichSide) {
  Run(0.5f);
  int lost = 0;
  std::vector<std::string> getUps;
  bool chestUpAtGetUp = false;
  rig.Balance->OnLoseBalance.Subscribe([&] { ++lost; });
  auto record = [&](const char* side) {
    getUps.emplace_back(side);
    chestUpAtGetUp = rig.Part(BoxerBone::Chest).GetTransform().Forward().y > 0.f;
  };
  rig.Balance->OnGetUpFromBack.Subscribe([&] { record("back"); });
  rig.Balance->OnGetUpFromFront.Subscribe([&] { record("front"); });
  Strike();
  Run(0.3f);
  ASSERT_EQ(lost, 1);
  EXPECT_EQ(rig.Balance->State(), BalanceState::Unpinned);
  Run(0.7f);
  EXPECT_LT(Height(BoxerBone::Pelvis), 0.5f) << "down on the floor";
  EXPECT_TRUE(getUps.empty());

  for (int i = 0; i < 300 && getUps.empty(); ++i) scene.RunFrame(1.f / 60.f);
  ASSERT_EQ(getUps.size(), 1u);
  EXPECT_EQ(getUps[0], chestUpAtGetUp ? "back" : "front");
  EXPECT_TRUE(rig.BodyAnimator->IsInState(chestUpAtGetUp ? kBoxerGetUpFromBackState
                                                         : kBoxerGetUpFromFrontState));
  const glm::vec3 pelvis = rig.Part(BoxerBone::Pelvis).GetTransform().Position();
  const glm::vec3 root = rig.Body->GetTransform().Position();
  EXPECT_LT(glm::distance(glm::vec2(pelvis.x, pelvis.z), glm::vec2(root.x, root.z)), 0.15f)
      << "the animated root came to the body";

  Run(2.f);
  EXPECT_EQ(rig.Balance->State(), BalanceState::Standing);
  EXPECT_TRUE(rig.BodyAnimator->IsInState(kBoxerLocomotionState));
  EXPECT_GT(Height(BoxerBone::Head), 1.4f);
  EXPECT_LT(WorstError(), 0.05f);
  EXPECT_EQ(getUps.size(), 1u);
}

TEST_F(BoxerRagdollTest, DeathGoesLimpAndFreezesAtRestThenResurrectionStandsItUp) {
  Run(0.5f);
  rig.Puppet->SetState(PuppetState::Frozen);
  Run(0.5f);
  EXPECT_FALSE(rig.Puppet->IsFrozenInPlace());
  EXPECT_LT(Height(BoxerBone::Head), 1.2f) << "limp: it crumples";
  for (int i = 0; i < 600 && !rig.Puppet->IsFrozenInPlace(); ++i) scene.RunFrame(1.f / 60.f);
  ASSERT_TRUE(rig.Puppet->IsFrozenInPlace());
  EXPECT_LT(Height(BoxerBone::Pelvis), 0.4f);
  for (PuppetBodyPart* part : rig.Parts) EXPECT_TRUE(part->Body()->IsKinematic());

  // A revive as the boxer's health does it.
  rig.Ragdoll->PelvisRigidbody->SetLocalPosition({0.f, 0.1f, 0.f});
  rig.Balance->Resurrect();
  rig.Puppet->Resurrect();
  rig.Puppet->ZeroVelocities();
  EXPECT_EQ(rig.Puppet->State(), PuppetState::Alive);
  EXPECT_EQ(rig.Balance->State(), BalanceState::Standing);
  EXPECT_LT(WorstError(), 1e-4f);
  for (PuppetBodyPart* part : rig.Parts) {
    EXPECT_FALSE(part->Body()->IsKinematic());
    EXPECT_EQ(part->Body()->Velocity(), glm::vec3(0.f));
    EXPECT_EQ(part->Body()->AngularVelocity(), glm::vec3(0.f));
  }
  Run(1.f);
  EXPECT_GT(Height(BoxerBone::Head), 1.45f);
  EXPECT_LT(WorstError(), 0.01f);
}

TEST_F(BoxerRagdollTest, AGloveInTheHandFollowsItAndFliesFreeAtTheImpactFrame) {
  SceneObject& glove = scene.CreateObject("LeftGlove");
  glove.SetLayer(kGloves);
  auto& gloveBody = glove.AddComponent<RigidBody>();
  gloveBody.SetMass(1.f);
  glove.AddComponent<SphereCollider>().SetRadius(0.11f);
  Prop& prop = glove.AddComponent<Prop>();
  Run(0.3f);
  rig.Ragdoll->LeftHandSlot->SetProp(&prop);

  // The gloves' relay: the impact frame takes the glove off.
  auto& events = rig.Body->AddComponent<PunchEvents>();
  glm::vec3 handVelocity{0.f};
  events.Then = [&](std::string_view function) {
    if (function != "OnLeftPunchAnimationEvent") return;
    handVelocity = rig.Part(BoxerBone::LeftHand).Body()->PointVelocity(glove.GetTransform().Position());
    rig.Ragdoll->LeftHandSlot->Empty();
  };
  rig.BodyAnimator->SetTrigger(kBoxerLeftHook);
  while (events.Calls.empty() && scene.GetTime().FrameCount() < 200) {
    scene.RunFrame(1.f / 60.f);
    if (!prop.IsHeld()) break;
    const glm::vec3 grip = rig.Part(BoxerBone::LeftHand).GetTransform().TransformPoint(kBoxerGripPoint);
    ASSERT_LT(glm::distance(glove.GetTransform().Position(), grip), 1e-3f);
  }
  ASSERT_EQ(events.Calls, std::vector<std::string>{"OnLeftPunchAnimationEvent"});
  EXPECT_FALSE(prop.IsHeld());
  EXPECT_TRUE(gloveBody.Enabled());
  EXPECT_GT(glm::length(handVelocity), 1.f) << "released mid-swing";
  scene.RunFrame(1.f / 60.f);
  EXPECT_LT(glm::distance(gloveBody.Velocity(), handVelocity), 1.f);
  Run(0.3f);
  const glm::vec3 grip = rig.Part(BoxerBone::LeftHand).GetTransform().TransformPoint(kBoxerGripPoint);
  EXPECT_GT(glm::distance(glove.GetTransform().Position(), grip), 0.3f);
}

TEST_F(BoxerRagdollTest, TheHolderReachesEveryPartAndLayersAreSetUp) {
  RagdollBehaviour& ragdoll = *rig.Ragdoll;
  EXPECT_EQ(ragdoll.TransformToMove(), &rig.Body->GetTransform());
  EXPECT_EQ(ragdoll.BodyAnimator.Get(), rig.BodyAnimator);
  EXPECT_EQ(ragdoll.RagdollController.Get(), rig.Puppet);
  EXPECT_EQ(ragdoll.BalanceBehaviour.Get(), rig.Balance);
  EXPECT_EQ(ragdoll.PelvisRigidbody, &rig.Part(BoxerBone::Pelvis).GetTransform());
  EXPECT_EQ(ragdoll.Head, &rig.Part(BoxerBone::Head).GetTransform());
  EXPECT_EQ(ragdoll.LeftUpperArm->Object().Name(), "LeftUpperArm");
  EXPECT_EQ(ragdoll.RightUpperArm->Object().Name(), "RightUpperArm");
  EXPECT_EQ(ragdoll.LeftHandSlot->BodyPart(), &rig.Part(BoxerBone::LeftHand));
  EXPECT_EQ(ragdoll.RightHandSlot->BodyPart(), &rig.Part(BoxerBone::RightHand));
  EXPECT_EQ(ragdoll.HeadSlot->BodyPart(), &rig.Part(BoxerBone::Head));
  EXPECT_EQ(rig.Puppet->BodyPartCount(), kBoxerBoneCount);
  EXPECT_EQ(rig.Puppet->RootPart(), &rig.Part(BoxerBone::Pelvis));
  for (PuppetBodyPart* part : rig.Parts) {
    EXPECT_EQ(part->Object().Layer(), LayerTable::kPlayerRagdoll);
    EXPECT_FLOAT_EQ(part->Body()->Mass(), BoxerBoneInfoOf(*FindBoxerBone(part->Object().Name())).Shape.Mass);
  }
  EXPECT_EQ(rig.Body->Layer(), 8);
  EXPECT_FALSE(world.LayersCollide(8, LayerTable::kPlayerRagdoll)) << "the mover never meets its puppet";

  // Enemies: the same body on their own layers.
  SceneObject& enemy = scene.CreateObject("Enemy");
  BoxerBodySettings settings;
  settings.CharacterLayer = 7;
  settings.RagdollLayer = LayerTable::kEnemyRagdoll;
  BoxerRig other = BuildBoxerBody(enemy, settings);
  EXPECT_EQ(other.Part(BoxerBone::Head).Object().Layer(), LayerTable::kEnemyRagdoll);
  EXPECT_FALSE(world.LayersCollide(7, LayerTable::kEnemyRagdoll));
}

}  // namespace
}  // namespace sj
