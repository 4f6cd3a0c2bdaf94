// The active ragdoll on a small two-part puppet (a torso and a hinged arm): following the
// animation, knock-downs by contact, getting up from either side, limp and frozen states,
// resurrection, prop slots and the layer set-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/colliders.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/rigid_body.h"

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"

namespace sj {
namespace {

// Builds an animated skeleton and a jointed puppet of two rigid bodies that chases it, then runs
// frames and compares the two. Build makes the bones and the animator first, then parts that copy
// the pose of their bones, and last the behaviour that moves between standing, lying and getting
// up. Tests disturb the puppet with thrown balls, a direct loss of balance, a laid-down pose or a
// change of state, and watch states, events and the distance between parts and bones. The prop
// suite adds a glove that a slot on the arm can take over and release.
constexpr int kFloor = 9;
constexpr int kRagdoll = LayerTable::kPlayerRagdoll;
constexpr int kGloves = 3;

// Two keys turn the torso from the given angle at time 0 to upright at the end, so the clip is not
// still: it carries the body from lying to standing. The get-up tests depend on that first key
// matching how the body lies.
std::shared_ptr<AnimationClip> Still(std::string name, glm::vec3 torsoEuler, float length = 1.f) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, false);
  clip->AddRotationKeyDegrees("Torso", 0.f, torsoEuler);
  clip->AddRotationKeyDegrees("Torso", length, {0.f, 0.f, 0.f});
  return clip;
}

class RagdollTest : public ::testing::Test {
 protected:
  RagdollTest() : world(scene.AddModule<PhysicsWorld>(scene)) {
    scene.GetLog().SetStderr(false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(kFloor);
    auto& box = floor.AddComponent<BoxCollider>();
    // The size and the centre together put the top at y = 0 while the object itself stays at the
    // origin.
    box.SetSize({40.f, 1.f, 40.f});
    box.SetCenter({0.f, -0.5f, 0.f});
    Build();
  }

  // The animated body: a torso 1 m up whose arm swings forward and back about x.
  void Build() {
    // Many fields below, such as the puppet's animator, the hinge's connected body and the
    // behaviour's puppet, are filled in after their component has been added. All of that happens
    // before EndCreation, so new wiring belongs inside this bracket too.
    scene.BeginCreation();
    animated = &scene.CreateObject("Animated");
    torsoBone = &scene.CreateObject("Torso", &animated->GetTransform());
    torsoBone->GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
    armBone = &scene.CreateObject("Arm", &torsoBone->GetTransform());
    armBone->GetTransform().SetLocalPosition({0.3f, 0.2f, 0.f});
    auto controller = std::make_shared<AnimatorController>("Puppet");
    AnimatorLayer& layer = controller->AddLayer("Base");
    auto swing = std::make_shared<AnimationClip>("Swing", 1.f, true);
    swing->AddRotationKeyDegrees("Torso", 0.f, {0.f, 0.f, 0.f});
    swing->AddRotationKeyDegrees("Arm", 0.f, {0.f, 0.f, 0.f});
    // The arm covers 60 degrees in half a second and returns, on average 120 degrees per second.
    // The tracking limits and the release velocity of the prop tests rest on this pace.
    swing->AddRotationKeyDegrees("Arm", 0.5f, {-60.f, 0.f, 0.f});
    swing->AddRotationKeyDegrees("Arm", 1.f, {0.f, 0.f, 0.f});
    // Must stay the first state: the transitions below lead to index 0, and resurrection is
    // expected to come back to this one.
    layer.AddClipState("Swing", swing);
    // A guard that holds still: what an idle boxer looks like to the rest rule.
    auto guard = std::make_shared<AnimationClip>("Guard", 1.f, true);
    guard->AddRotationKeyDegrees("Torso", 0.f, {0.f, 0.f, 0.f});
    guard->AddRotationKeyDegrees("Arm", 0.f, {-30.f, 0.f, 0.f});
    layer.AddClipState("Guard", guard);
    // Get-ups start lying as they would, with the torso 0.2 above the floor.
    auto back = Still("UpFromBack", {-90.f, 0.f, 0.f});
    // The key counts from the bone's own place 1 m up, so -0.8 leaves the torso at 0.2 and the
    // last key, zero, brings it back to standing height.
    back->AddPositionKey("Torso", 0.f, {0.f, -0.8f, 0.f});
    back->AddPositionKey("Torso", 1.f, {0.f, 0.f, 0.f});
    auto front = Still("UpFromFront", {90.f, 0.f, 0.f});
    front->AddPositionKey("Torso", 0.f, {0.f, -0.8f, 0.f});
    front->AddPositionKey("Torso", 1.f, {0.f, 0.f, 0.f});
    const int backState = layer.AddClipState("UpFromBack", back);
    const int frontState = layer.AddClipState("UpFromFront", front);
    // Either get-up plays to its end and then fades back into the swing, so the puppet has an
    // animation to follow again without any call from the test.
    layer.AddTransition(backState, 0).ExitAt(1.f).Fade(0.1f);
    layer.AddTransition(frontState, 0).ExitAt(1.f).Fade(0.1f);
    animator = &animated->AddComponent<Animator>();
    animator->SetController(controller);
    // Poses the bones at time 0 before MakePart copies them. The parts would otherwise start from
    // bones that no clip has touched yet.
    animator->Advance(0.f);

    puppetObject = &scene.CreateObject("Puppet");
    puppet = &puppetObject->AddComponent<PuppetController>();
    puppet->CanRest = true;  // resting is what several of these cases look at
    puppet->TargetAnimator = animator;
    // The torso comes before the arm because the arm names it as its parent and its hinge connects
    // to the torso's body.
    torso = &MakePart("TorsoPart", *torsoBone, nullptr, 10.f);
    auto& box = torso->Object().AddComponent<BoxCollider>();
    box.SetSize({0.4f, 0.6f, 0.25f});
    arm = &MakePart("ArmPart", *armBone, torso, 5.f);
    auto& capsule = arm->Object().AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.06f);
    capsule.SetHeight(0.5f);
    // Shifts the capsule down so that it hangs from the shoulder, from 0 to -0.5. The grip below
    // sits at its lower end.
    capsule.SetCenter({0.f, -0.25f, 0.f});
    auto& hinge = arm->Object().AddComponent<HingeJoint>();
    hinge.ConnectedBody = torso->Body();
    hinge.Axis = {1.f, 0.f, 0.f};
    hinge.UseLimits = true;
    // Leaves 60 degrees of room beyond the swing's 60 on one side, so the limit does not fight the
    // animation.
    hinge.LowerLimit = -120.f;
    hinge.UpperLimit = 60.f;
    hinge.SolverIterations = kPuppetJointIterations;
    SceneObject& grip = scene.CreateObject("Grip", &arm->GetTransform());
    grip.GetTransform().SetLocalPosition({0.f, -0.5f, 0.f});
    slot = &grip.AddComponent<PropSlot>();

    balance = &puppetObject->AddComponent<BalanceBehaviour>();
    balance->Puppet = puppet;
    // The floor is left out, so a fall or a foot on the ground does not count as a blow.
    balance->CollisionLayers = kAllLayers & ~LayerBit(kFloor);
    balance->GetUpFromBackState = "UpFromBack";
    balance->GetUpFromFrontState = "UpFromFront";
    // The get-up tests are timed around this: still lying after 0.3 s, rising after 0.5 s.
    balance->GetUpDelay = 0.4f;
    balance->MaxGetUpSpeed = 10.f;
    balance->GetUpBlendTime = 0.3f;
    layers = &puppetObject->AddComponent<RagdollLayerSetup>();
    // Called once the parts and the slot hang under the puppet, so that they are there to be
    // moved.
    layers->SetLayer(kRagdoll);
    scene.EndCreation();
  }

  // The new object hangs under the puppet itself and not under its parent part; the chain is given
  // to the puppet through AddBodyPart, with null for the root. Taking over the bone's world pose
  // makes part and bone coincide at the start, so the first frame has no error to pull in.
  PuppetBodyPart& MakePart(std::string name, SceneObject& bone, PuppetBodyPart* parent, float mass) {
    SceneObject& object = scene.CreateObject(std::move(name), &puppetObject->GetTransform());
    object.GetTransform().SetPositionAndRotation(bone.GetTransform().Position(),
                                                 bone.GetTransform().Rotation());
    object.AddComponent<RigidBody>().SetMass(mass);
    auto& part = object.AddComponent<PuppetBodyPart>();
    part.Target = &bone;
    // The blow a part withstands, in N s. The throws are chosen far to either side of it.
    part.UnpinImpulse = 10.f;
    puppet->AddBodyPart(part, parent);
    return part;
  }

  void Run(float seconds) {
    // Adding a half before the cut to int rounds to the nearest frame; 0.3 * 50 may come out just
    // under 15 and would otherwise lose one. Run(0.04f) is two frames.
    for (int i = 0, n = static_cast<int>(seconds * 50.f + 0.5f); i < n; ++i) scene.RunFrame(0.02f);
  }

  // Holds the guard until the puppet rests (at most three seconds).
  void RestInGuard() {
    // Gives up after 150 frames without an error, so callers check IsResting themselves. The case
    // with resting switched off uses exactly that.
    animator->Play("Guard");
    for (int i = 0; i < 150 && !puppet->IsResting(); ++i) scene.RunFrame(0.02f);
  }

  bool AllPartsSleep() const { return torso->Body()->IsSleeping() && arm->Body()->IsSleeping(); }

  // The larger of the two distances, in metres. Rotation is not part of it, so a part turned the
  // wrong way about its own origin goes unnoticed here.
  float TrackingError() const {
    return std::max(glm::distance(torso->GetTransform().Position(), torsoBone->GetTransform().Position()),
                    glm::distance(arm->GetTransform().Position(), armBone->GetTransform().Position()));
  }

  // Gravity is off so that the ball flies straight to where it was aimed; the momentum on arrival
  // is simply mass times speed.
  SceneObject& Throw(float mass, glm::vec3 from, glm::vec3 velocity, int layer = 0) {
    SceneObject& ball = scene.CreateObject("Ball");
    ball.SetLayer(layer);
    ball.GetTransform().SetPosition(from);
    auto& body = ball.AddComponent<RigidBody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    body.SetVelocity(velocity);
    return ball;
  }

  // Lays the puppet down, still, turned about x by `degrees` around its feet.
  void LayDown(float degrees) {
    const glm::quat turn = EulerDegrees({degrees, 0.f, 0.f});
    const glm::vec3 pivot = animated->GetTransform().Position() + glm::vec3(0.f, 0.15f, 0.f);
    for (PuppetBodyPart* part : {torso, arm}) {
      Transform& t = part->GetTransform();
      t.SetPositionAndRotation(pivot + turn * (t.Position() - pivot) + glm::vec3(0.f, 0.2f, 0.f),
                               turn * t.Rotation());
    }
    puppet->ZeroVelocities();
  }

  // Declared ahead of the world reference, which is bound to a module living in this scene.
  Scene scene;
  PhysicsWorld& world;
  SceneObject* animated = nullptr;
  SceneObject* torsoBone = nullptr;
  SceneObject* armBone = nullptr;
  Animator* animator = nullptr;
  SceneObject* puppetObject = nullptr;
  PuppetController* puppet = nullptr;
  PuppetBodyPart* torso = nullptr;
  PuppetBodyPart* arm = nullptr;
  PropSlot* slot = nullptr;
  BalanceBehaviour* balance = nullptr;
  RagdollLayerSetup* layers = nullptr;
};

// One frame of lag at the swing's average pace is 120 * 0.02 = 2.4 degrees, so the limit of 4
// allows that lag but not a second frame of it. The 100 frames cover two full swings.
TEST_F(RagdollTest, PinnedPuppetFollowsTheAnimatedBones) {
  float worst = 0.f;
  for (int i = 0; i < 100; ++i) {
    scene.RunFrame(0.02f);
    worst = std::max(worst, TrackingError());
    // The puppet steps before the frame's animation moves the bones on: one frame behind.
    const float turn = glm::degrees(glm::angle(arm->GetTransform().Rotation() *
                                               glm::inverse(armBone->GetTransform().Rotation())));
    // A quaternion and its negative are the same rotation, so the angle can come out near 360 for
    // a tiny difference. Taking the smaller way round avoids a false failure.
    ASSERT_LT(std::min(turn, 360.f - turn), 4.f) << "frame " << i;
  }
  EXPECT_LT(worst, 0.02f);
  EXPECT_EQ(balance->State(), BalanceState::Standing);

  // A moving root carries the puppet along, and a jump of the root takes it along at once.
  animated->GetTransform().SetPosition({5.f, 0.f, 0.f});
  // Five frames for a jump of 5 m: had the parts been dragged there, they would still carry tens
  // of metres per second, which the velocity check below rules out.
  Run(0.1f);
  EXPECT_LT(TrackingError(), 0.02f);
  EXPECT_LT(glm::length(torso->Body()->Velocity()), 1.f) << "no flight after a teleport";
}

struct ThrowCase {
  const char* Name;
  float Mass;
  int Layer;
  // Whether the collision event is expected at all, which depends on the layer and not on the
  // strength of the blow.
  bool Reported;
  bool KnockedDown;
  bool AtRest = false;  // thrown at a puppet whose parts sleep
};

class RagdollThrowTest : public RagdollTest, public ::testing::WithParamInterface<ThrowCase> {};

// Subscribes only after the puppet has settled, so contacts from the start are not counted. The
// ball starts 1 m in front of the chest at 10 m/s and needs about 0.1 s, well within the 0.3 s
// run. The loss of balance must fire once, even if the ball keeps touching a puppet that is
// already down.
TEST_P(RagdollThrowTest, ContactsKnockDownOnlyWhenHardEnoughOnACollisionLayer) {
  Run(0.2f);
  if (GetParam().AtRest) {
    RestInGuard();
    ASSERT_TRUE(puppet->IsResting());
  }
  std::vector<std::string> reports;
  int lost = 0;
  balance->OnCollision.Subscribe([&](const BodyPartCollision& c) {
    reports.push_back(c.Part->Object().Name() + ">" + c.OtherObject().Name());
  });
  balance->OnLoseBalance.Subscribe([&] { ++lost; });
  // Narrows the layers for this test: layer 0 and the gloves count, so a ball on layer 12 hits
  // just as hard but goes unreported.
  balance->CollisionLayers = LayerBit(0) | LayerBit(kGloves);
  const glm::vec3 chest = torso->GetTransform().Position();
  Throw(GetParam().Mass, chest + glm::vec3(0.f, 0.f, 1.f), {0.f, 0.f, -10.f}, GetParam().Layer);
  Run(0.3f);
  EXPECT_EQ(!reports.empty(), GetParam().Reported);
  if (!reports.empty()) {
    EXPECT_EQ(reports.front(), "TorsoPart>Ball");
  }
  EXPECT_EQ(lost, GetParam().KnockedDown ? 1 : 0);
  EXPECT_EQ(balance->State() == BalanceState::Unpinned, GetParam().KnockedDown);
  if (GetParam().KnockedDown) {
    // A knock-down drops the pin to zero while the muscles keep their own, separately set
    // strength.
    EXPECT_FLOAT_EQ(puppet->PinWeight, 0.f);
    EXPECT_FLOAT_EQ(puppet->MuscleWeight, balance->UnpinnedMuscleWeight);
  }
}

// A ball of 0.05 kg at 10 m/s carries 0.5 N s, far below the part's limit of 10, and one of 8 kg
// carries 80. The last two cases repeat this on sleeping parts, where a contact must still be
// noticed and judged alike.
INSTANTIATE_TEST_SUITE_P(
    Throws, RagdollThrowTest,
    ::testing::Values(ThrowCase{"Soft", 0.05f, 0, true, false},
                      ThrowCase{"Hard", 8.f, 0, true, true},
                      ThrowCase{"HardOnGloveLayer", 8.f, kGloves, true, true},
                      ThrowCase{"HardOnAnotherLayer", 8.f, 12, false, false},
                      ThrowCase{"SoftAtRest", 0.05f, 0, true, false, true},
                      ThrowCase{"HardAtRest", 8.f, 0, true, true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Listens at the puppet itself, before the behaviour's layer filter, so silence here means that
// the puppet left these contacts out. The shell sits in the middle of the torso part and overlaps
// it for the whole run.
TEST_F(RagdollTest, OwnPartsAndTheAnimatedBodyAreNeverReported) {
  int reports = 0;
  puppet->OnBodyPartCollision.Subscribe([&](const BodyPartCollision&) { ++reports; });
  // A collider on the animated body overlapping the torso.
  SceneObject& shell = scene.CreateObject("Shell", &torsoBone->GetTransform());
  shell.AddComponent<SphereCollider>().SetRadius(0.3f);
  Run(0.5f);
  EXPECT_EQ(reports, 0);
}

// The velocity set is 50 m/s long with 40 of it upwards, so both caps have work to do. Pin and
// muscles are off because they would pull the torso back and hide the caps; the extra 0.5 leaves
// room for what one frame adds.
TEST_F(RagdollTest, NoPartIsThrownFasterOrHigherThanTheLimits) {
  Run(0.2f);
  puppet->PinWeight = 0.f;  // limp, as a knocked boxer: nothing but the throw moves it
  puppet->MuscleWeight = 0.f;
  torso->Body()->SetVelocity({30.f, 40.f, 0.f});  // what a glove buried in a limb can leave
  scene.RunFrame(0.02f);
  const glm::vec3 after = torso->Body()->Velocity();
  EXPECT_LE(glm::length(after), puppet->MaxPartSpeed + 0.5f);
  EXPECT_LE(after.y, puppet->MaxRiseSpeed + 0.5f);
  EXPECT_GT(after.x, 5.f) << "the throw keeps its direction along the ground";
}

// Checks the puppet's own resting flag and the sleep of its bodies separately, since both have to
// agree. After two more seconds the torso may not have moved by more than 0.1 mm, which a puppet
// still being corrected would hardly manage.
TEST_F(RagdollTest, AnIdlePuppetRestsAsleepWithoutDrifting) {
  RestInGuard();
  ASSERT_TRUE(puppet->IsResting());
  EXPECT_TRUE(AllPartsSleep());
  const glm::vec3 torsoAt = torso->GetTransform().Position();
  Run(2.f);
  EXPECT_TRUE(puppet->IsResting()) << "nothing touched it";
  EXPECT_LT(glm::distance(torso->GetTransform().Position(), torsoAt), 1e-4f);
  EXPECT_LT(TrackingError(), puppet->RestTolerance);

  // Moving the animation keeps it awake; with resting off it never sleeps.
  animator->Play("Swing");
  Run(0.1f);
  EXPECT_FALSE(puppet->IsResting());
  Run(3.f);
  EXPECT_FALSE(puppet->IsResting()) << "a swinging arm is never still";
  puppet->CanRest = false;
  // With resting off this runs its full three seconds, long enough for a puppet that is allowed to
  // rest to do so.
  RestInGuard();
  EXPECT_FALSE(puppet->IsResting());
  EXPECT_FALSE(AllPartsSleep());
}

// What wakes a resting puppet: each cause alone, and the puppet tracks at once afterwards.
struct WakeCase {
  const char* Name;
  // A plain function pointer, so the causes are lambdas without captures and get what they need as
  // arguments; the fixture's members are protected and out of their reach.
  void (*Cause)(RagdollTest& test, PuppetController& puppet, SceneObject& animated,
                Animator& animator, PuppetBodyPart& torso, BalanceBehaviour& balance);
};

class RagdollWakeTest : public RagdollTest, public ::testing::WithParamInterface<WakeCase> {};

// Two frames are all it gets to wake. Causes that leave the puppet down or limp skip the tracking
// check, because it is not following its bones then.
TEST_P(RagdollWakeTest, ARestingPuppetWakesAtOnceAndTracksAgain) {
  RestInGuard();
  ASSERT_TRUE(puppet->IsResting());
  GetParam().Cause(*this, *puppet, *animated, *animator, *torso, *balance);
  Run(0.04f);
  EXPECT_FALSE(puppet->IsResting());
  EXPECT_FALSE(torso->Body()->IsSleeping());
  EXPECT_FALSE(arm->Body()->IsSleeping());
  if (puppet->State() == PuppetState::Alive && balance->State() == BalanceState::Standing) {
    Run(0.3f);
    EXPECT_LT(TrackingError(), 0.05f) << "following its bones again";
  }
}

// The causes are kept small on purpose: a 2 cm step, a 5 degree turn, or a push that leaves the
// puppet standing must each be enough on its own.
INSTANTIATE_TEST_SUITE_P(
    Causes, RagdollWakeTest,
    ::testing::Values(
        WakeCase{"RootWalks",
                 [](RagdollTest&, PuppetController&, SceneObject& animated, Animator&,
                    PuppetBodyPart&, BalanceBehaviour&) {
                   animated.GetTransform().SetPosition({0.02f, 0.f, 0.f});
                 }},
        WakeCase{"RootTurns",
                 [](RagdollTest&, PuppetController&, SceneObject& animated, Animator&,
                    PuppetBodyPart&, BalanceBehaviour&) {
                   animated.GetTransform().SetRotation(EulerDegrees({0.f, 5.f, 0.f}));
                 }},
        WakeCase{"PunchAnimation",
                 [](RagdollTest&, PuppetController&, SceneObject&, Animator& animator,
                    PuppetBodyPart&, BalanceBehaviour&) { animator.Play("Swing"); }},
        WakeCase{"PushFromCode",
                 [](RagdollTest&, PuppetController&, SceneObject&, Animator&,
                    PuppetBodyPart& torso, BalanceBehaviour&) {
                   // 2 N s on a torso of 10 kg is 0.2 m/s: enough to wake it, and no contact that
                   // could knock it down.
                   torso.Body()->AddImpulse({0.f, 0.f, 2.f});
                 }},
        WakeCase{"KnockedDown",
                 [](RagdollTest&, PuppetController&, SceneObject&, Animator&, PuppetBodyPart&,
                    BalanceBehaviour& balance) { balance.Unpin(); }},
        WakeCase{"Frozen",
                 [](RagdollTest&, PuppetController& puppet, SceneObject&, Animator&,
                    PuppetBodyPart&, BalanceBehaviour&) { puppet.SetState(PuppetState::Frozen); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct SideCase {
  const char* Name;
  float Degrees;
  bool OnBack;
};

class RagdollGetUpTest : public RagdollTest, public ::testing::WithParamInterface<SideCase> {};

// The checks follow the delay of 0.4 s and the blend of 0.3 s: lying at 0.3 s, rising at 0.5 s,
// standing at 0.9 s. Exactly one event by the second check means that one side was chosen and that
// balance is not reported as regained too early.
TEST_P(RagdollGetUpTest, GetsUpFromTheSideItLiesOn) {
  Run(0.2f);
  std::vector<std::string> events;
  balance->OnGetUpFromBack.Subscribe([&] { events.push_back("back"); });
  balance->OnGetUpFromFront.Subscribe([&] { events.push_back("front"); });
  balance->OnRegainBalance.Subscribe([&] { events.push_back("regained"); });
  animated->GetTransform().SetPosition({0.f, 0.f, 0.f});
  balance->Unpin();
  LayDown(GetParam().Degrees);
  Run(0.3f);
  EXPECT_EQ(balance->State(), BalanceState::Unpinned) << "still lying until the delay is over";
  EXPECT_TRUE(events.empty());
  // Taken before the get-up moves the root, as the place where the root has to appear.
  const glm::vec3 lying = torso->GetTransform().Position();
  Run(0.2f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], GetParam().OnBack ? "back" : "front");
  EXPECT_EQ(balance->State(), BalanceState::GettingUp);
  EXPECT_TRUE(animator->IsInState(GetParam().OnBack ? "UpFromBack" : "UpFromFront"));
  // The root moved under the body, onto the floor, turned so that the clip lies like the body.
  const glm::vec3 root = animated->GetTransform().Position();
  EXPECT_NEAR(root.x, lying.x, 0.1f);
  EXPECT_NEAR(root.z, lying.z, 0.1f);
  EXPECT_NEAR(root.y, 0.f, 0.01f);
  // On its back the clip starts with the torso tipped backwards, so the head points against the
  // root's forward; on its front it points along it. The sign lets one comparison serve both
  // cases, and 0.9 allows about 26 degrees of error.
  const float headward = GetParam().OnBack ? -1.f : 1.f;
  EXPECT_GT(glm::dot(animated->GetTransform().Forward(),
                     glm::normalize(glm::vec3(torso->GetTransform().Up().x, 0.f, torso->GetTransform().Up().z))) *
                headward,
            0.9f);

  Run(0.4f);
  EXPECT_EQ(balance->State(), BalanceState::Standing);
  EXPECT_EQ(events.back(), "regained");
  Run(1.f);
  EXPECT_LT(TrackingError(), 0.03f) << "standing on the animation again";
}

INSTANTIATE_TEST_SUITE_P(Sides, RagdollGetUpTest,
                         ::testing::Values(SideCase{"OnBack", -90.f, true},
                                           SideCase{"OnFront", 90.f, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Freezing has two stages: the parts first go limp and fall, and only once they lie still do they
// turn kinematic and the event fires. The 8 kg ball would move a dynamic torso, so its staying put
// shows the second stage. Changing to dead must undo the kinematic bodies, and four more seconds
// at rest must not bring them back.
TEST_F(RagdollTest, FrozenGoesLimpThenKinematicAtRestAndDeadStaysLimp) {
  Run(0.2f);
  int frozen = 0;
  puppet->OnFrozen.Subscribe([&] { ++frozen; });
  puppet->SetState(PuppetState::Frozen);
  balance->Unpin();
  EXPECT_EQ(balance->State(), BalanceState::Standing) << "a dead body does not lose balance";
  Run(0.2f);
  EXPECT_FALSE(puppet->IsFrozenInPlace());
  EXPECT_LT(torso->GetTransform().Position().y, 0.95f) << "limp: it falls";
  Run(4.f);
  ASSERT_TRUE(puppet->IsFrozenInPlace());
  EXPECT_EQ(frozen, 1);
  EXPECT_TRUE(torso->Body()->IsKinematic());
  EXPECT_LT(torso->GetTransform().Position().y, 0.5f);
  const glm::vec3 lying = torso->GetTransform().Position();
  Throw(8.f, lying + glm::vec3(0.f, 0.f, 1.f), {0.f, 0.f, -10.f});
  Run(0.5f);
  EXPECT_LT(glm::distance(torso->GetTransform().Position(), lying), 1e-3f) << "frozen in place";

  puppet->SetState(PuppetState::Dead);
  EXPECT_FALSE(puppet->IsFrozenInPlace());
  EXPECT_FALSE(torso->Body()->IsKinematic());
  Run(4.f);
  EXPECT_FALSE(puppet->IsFrozenInPlace()) << "dead is limp, never frozen";
}

// Another state is started first, so that finding the swing again can only come from the
// resurrection. No frame runs before the checks: pose, kinematic flag and velocities have to be
// right as soon as the two calls return, and the zeros are compared exactly.
TEST_F(RagdollTest, ResurrectionStandsOnTheAnimationWithZeroVelocities) {
  Run(0.2f);
  puppet->SetState(PuppetState::Frozen);
  Run(4.f);
  ASSERT_TRUE(puppet->IsFrozenInPlace());
  animator->Play("UpFromFront");
  puppet->Resurrect();
  balance->Resurrect();
  EXPECT_EQ(puppet->State(), PuppetState::Alive);
  EXPECT_TRUE(animator->IsInState("Swing")) << "the default state plays again";
  EXPECT_FALSE(torso->Body()->IsKinematic());
  EXPECT_LT(TrackingError(), 1e-4f);
  for (PuppetBodyPart* part : {torso, arm}) {
    EXPECT_EQ(part->Body()->Velocity(), glm::vec3(0.f));
    EXPECT_EQ(part->Body()->AngularVelocity(), glm::vec3(0.f));
  }
  Run(1.f);
  EXPECT_LT(TrackingError(), 0.02f);
  EXPECT_EQ(balance->State(), BalanceState::Standing);
}

class PropTest : public RagdollTest {
 protected:
  PropTest() {
    // A held glove sits at the end of the arm, so with this pair left on it would push against the
    // puppet's own parts.
    world.SetLayerCollision(kGloves, kRagdoll, false);  // as the game's gloves and ragdolls
    SceneObject& object = scene.CreateObject("Glove");
    object.SetLayer(kGloves);
    // Three metres away, so that the glove lies clear of the puppet until a slot takes it.
    object.GetTransform().SetPosition({3.f, 0.2f, 0.f});
    gloveBody = &object.AddComponent<RigidBody>();
    gloveBody->SetMass(1.f);
    glove = &object.AddComponent<SphereCollider>();
    glove->SetRadius(0.1f);
    prop = &object.AddComponent<Prop>();
    Run(0.1f);
  }
  RigidBody* gloveBody = nullptr;
  SphereCollider* glove = nullptr;
  Prop* prop = nullptr;
};

// The flag, parent and event are checked straight after SetProp, without a frame. The collider's
// attached body is read after the run, when the glove's shape has to belong to the arm.
TEST_F(PropTest, HeldPropFollowsThePartAsPartOfItsBody) {
  int picked = 0;
  prop->OnPickedUp.Subscribe([&] { ++picked; });
  slot->SetProp(prop);
  EXPECT_EQ(slot->CurrentProp(), prop);
  EXPECT_EQ(prop->Holder(), slot);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(gloveBody->Enabled()) << "the slot takes over the prop's body";
  EXPECT_EQ(prop->GetTransform().Parent(), &slot->GetTransform());
  EXPECT_EQ(prop->Object().Layer(), kGloves) << "a held prop keeps its layer";
  for (int i = 0; i < 50; ++i) {
    scene.RunFrame(0.02f);
    EXPECT_LT(glm::distance(prop->GetTransform().Position(), slot->GetTransform().Position()), 1e-4f);
  }
  EXPECT_EQ(glove->AttachedRigidBody(), arm->Body());
  EXPECT_LT(TrackingError(), 0.03f) << "the extra shape does not throw the arm off";
}

// The release must hand over the velocity of the grip and not that of the arm's centre. At about
// 120 degrees per second, half a metre from the shoulder, that is roughly 1 m/s. The frame after
// the release adds 9.81 * 0.02 = 0.2 m/s of gravity, which the tolerance of 0.5 covers.
TEST_F(PropTest, ReleasedPropFliesFreeWithItsOwnBody) {
  slot->SetProp(prop);
  Run(0.3f);  // the arm swings forward
  const glm::vec3 at = prop->GetTransform().Position();
  const glm::vec3 handVelocity = arm->Body()->PointVelocity(at);
  ASSERT_GT(glm::length(handVelocity), 0.5f);
  int dropped = 0;
  prop->OnDropped.Subscribe([&] { ++dropped; });
  slot->Empty();
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(slot->HasProp());
  EXPECT_FALSE(prop->IsHeld());
  EXPECT_EQ(prop->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(gloveBody->Enabled());
  EXPECT_TRUE(gloveBody->ContinuousCollision());
  EXPECT_LT(glm::distance(prop->GetTransform().Position(), at), 1e-4f) << "released where it was";
  scene.RunFrame(0.02f);
  EXPECT_EQ(glove->AttachedRigidBody(), gloveBody);
  EXPECT_LT(glm::distance(gloveBody->Velocity(), handVelocity), 0.5f);
  Run(0.5f);
  EXPECT_GT(glm::distance(prop->GetTransform().Position(), slot->GetTransform().Position()), 0.2f);
}

// With three steps to skip, the collider is still off after Run(0.04f), two steps, and back after
// the next one. The second half repeats the release on the gloves' layer, where the collider must
// stay on from the start.
TEST_F(PropTest, PropOnALayerThatMeetsTheHolderSkipsContactsBriefly) {
  prop->Object().SetLayer(0);  // collides with the ragdoll layer
  prop->IgnoreHolderSteps = 3;
  slot->SetProp(prop);
  Run(0.1f);
  slot->Empty();
  EXPECT_FALSE(glove->Enabled());
  Run(0.04f);
  EXPECT_FALSE(glove->Enabled());
  Run(0.02f);
  EXPECT_TRUE(glove->Enabled()) << "back after three steps";

  prop->Object().SetLayer(kGloves);
  slot->SetProp(prop);
  Run(0.1f);
  slot->Empty();
  EXPECT_TRUE(glove->Enabled()) << "nothing to skip when the layers never meet";
}

// Giving a held prop to another slot empties the first without a separate call. Dropping on a
// knock-down needs both the behaviour's switch and the slot's own; the behaviour is resurrected in
// between so that balance can be lost a second time.
TEST_F(PropTest, APropMovesBetweenSlotsAndSlotsDropOnLosingBalance) {
  SceneObject& other = scene.CreateObject("OtherGrip", &torso->GetTransform());
  PropSlot& second = other.AddComponent<PropSlot>();
  slot->SetProp(prop);
  second.SetProp(prop);
  EXPECT_FALSE(slot->HasProp());
  EXPECT_EQ(second.CurrentProp(), prop);
  EXPECT_EQ(prop->GetTransform().Parent(), &other.GetTransform());

  second.DropOnLoseBalance = false;
  balance->DropProps = true;
  balance->Unpin();
  EXPECT_TRUE(second.HasProp()) << "kept by a slot that does not drop";
  balance->Resurrect();
  second.DropOnLoseBalance = true;
  balance->Unpin();
  EXPECT_FALSE(second.HasProp());
  EXPECT_TRUE(gloveBody->Enabled());
}

// The prop hangs under the slot, which hangs under the arm, so a plain walk through the children
// would move it too. The character layer is set before SetLayer, which switches off collisions
// between that layer and the new one; the pair with the former ragdoll layer is left on.
TEST_F(PropTest, LayerSetUpMovesThePartsButNotTheirProps) {
  slot->SetProp(prop);
  layers->CharacterLayer = 8;
  layers->SetLayer(LayerTable::kEnemyRagdoll);
  EXPECT_EQ(layers->Layer(), LayerTable::kEnemyRagdoll);
  EXPECT_EQ(torso->Object().Layer(), LayerTable::kEnemyRagdoll);
  EXPECT_EQ(arm->Object().Layer(), LayerTable::kEnemyRagdoll);
  EXPECT_EQ(slot->Object().Layer(), LayerTable::kEnemyRagdoll);
  EXPECT_EQ(prop->Object().Layer(), kGloves);
  EXPECT_FALSE(world.LayersCollide(8, LayerTable::kEnemyRagdoll));
  EXPECT_TRUE(world.LayersCollide(8, kRagdoll));
  LogCapture log(scene.GetLog());
  // An index that is refused must leave the layer chosen before in place.
  layers->SetLayer(40);
  EXPECT_EQ(layers->Layer(), LayerTable::kEnemyRagdoll);
  EXPECT_TRUE(log.Contains("no layer 40"));
}

}  // namespace
}  // namespace sj
