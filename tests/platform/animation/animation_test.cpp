// Animation: clip sampling and loading, animator parameters, transitions and cross-fades,
// blends, layers, events at clip times, and the animation system's frame step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/assets_directory.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_event_receiver.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_motion.h"
#include "platform/animation/animator_parameter.h"
#include "platform/animation/animator_state.h"
#include "platform/animation/animator_transition.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// The rotation angle about +Y, in degrees, of a rotation that turns about Y only.
float YawDegrees(const glm::quat& q) {
  const float yaw = ToEulerDegrees(q).y;
  // Folds angles above 180 to negative ones, 320 to -40, so a turn to the left compares as a small
  // negative angle.
  return yaw > 180.f ? yaw - 360.f : yaw;
}

// Sits on the animator's own object and notes each event as it arrives, so tests can count events
// by function name and check at which point of the state they came.
struct Recorder : Component, AnimationEventReceiver {
  struct Call {
    std::string Function;
    int Int;
    float StateTime;
  };
  std::vector<Call> Calls;
  bool OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) override {
    // The name is copied because a string view need not outlive the call, and the layer's time is
    // read now because later steps move it on.
    Calls.push_back({std::string(function), args.Int, args.Source->NormalizedTime(args.Layer)});
    return true;
  }
  int Count(std::string_view function) const {
    int n = 0;
    for (const auto& c : Calls) n += c.Function == function;
    return n;
  }
};

// Both keys hold the same angle, so the pose does not depend on the clip's time. Whatever yaw the
// arm shows then comes from the weights of the states, layers or blend points alone.
std::shared_ptr<AnimationClip> YawClip(std::string name, float degrees, float length = 1.f,
                                       bool loop = true) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
  clip->AddRotationKeyDegrees("Arm", 0.f, {0.f, degrees, 0.f});
  clip->AddRotationKeyDegrees("Arm", length, {0.f, degrees, 0.f});
  return clip;
}

// The keys are offsets from the leg's rest position, not positions of their own; a constant offset
// again makes the result a matter of weights.
std::shared_ptr<AnimationClip> LegClip(std::string name, glm::vec3 offset) {
  auto clip = std::make_shared<AnimationClip>(std::move(name), 1.f, true);
  clip->AddPositionKey("Leg", 0.f, offset);
  clip->AddPositionKey("Leg", 1.f, offset);
  return clip;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // The initializers follow the declaration order of the members, which they rely on: the scene
  // comes first, and body and arm must exist before they become parents.
  AnimatorTest()
      : body(scene.CreateObject("Body")),
        arm(scene.CreateObject("Arm", &body.GetTransform())),
        leg(scene.CreateObject("Leg", &arm.GetTransform())),
        recorder(body.AddComponent<Recorder>()) {
    scene.GetLog().SetStderr(false);
    // A rest position other than zero lets the tests tell an offset added to the rest from a
    // position that replaces it.
    leg.GetTransform().SetLocalPosition({0.f, -1.f, 0.f});
  }

  // Rest (loop) -> Raised on trigger "Raise" (0.2 s fade); any state -> Punch on "Punch";
  // Punch -> Rest at its end.
  std::shared_ptr<AnimatorController> BasicController() {
    auto c = std::make_shared<AnimatorController>("Test");
    c->AddParameter("Raise", AnimatorParameterType::Trigger);
    c->AddParameter("Punch", AnimatorParameterType::Trigger);
    c->AddParameter("Speed", AnimatorParameterType::Float, 1.f);
    c->AddParameter("Count", AnimatorParameterType::Int, 2.f);
    c->AddParameter("Guard", AnimatorParameterType::Bool, 1.f);
    AnimatorLayer& layer = c->AddLayer("Base");
    const int rest = layer.AddClipState("Rest", YawClip("Rest", 0.f));
    const int raised = layer.AddClipState("Raised", YawClip("Raised", 90.f));
    auto punch = YawClip("Punch", 30.f, 0.5f, false);
    // The event's fields are time, function, string, int and float. 0.25 s into a clip of 0.5 s is
    // normalized time 0.5.
    punch->AddEvent({0.25f, "OnImpact", "", 7, 0.f});
    const int punchState = layer.AddClipState("Punch", punch);
    layer.AddTransition(rest, raised).OnTrigger(ParameterId("Raise")).Fade(0.2f);
    layer.AddTransition(kAnyState, punchState).OnTrigger(ParameterId("Punch")).Fade(0.f);
    // The exit time is a share of the clip, so 1 means its end, 0.5 s after the punch begins.
    layer.AddTransition(punchState, rest).ExitAt(1.f).Fade(0.f);
    return c;
  }

  // Setting the controller looks up the clips' bones by name at once, so the child objects have to
  // exist by then. An object created later is bound when a controller is set again.
  Animator& MakeAnimator(std::shared_ptr<const AnimatorController> controller) {
    Animator& a = body.AddComponent<Animator>();
    a.SetController(std::move(controller));
    return a;
  }

  float ArmYaw() const { return YawDegrees(arm.GetTransform().LocalRotation()); }

  Scene scene;
  SceneObject& body;
  SceneObject& arm;
  SceneObject& leg;
  Recorder& recorder;
};

TEST(AnimationClipTest, SamplesBetweenKeysAndHoldsBeyondThem) {
  AnimationClip clip("Swing", 1.f, false);
  clip.AddRotationKeyDegrees("Arm", 0.f, {0.f, 0.f, 0.f});
  clip.AddRotationKeyDegrees("Arm", 1.f, {0.f, 90.f, 0.f});
  clip.AddPositionKey("Arm", 0.5f, {0.f, 0.f, 0.f});
  clip.AddPositionKey("Arm", 1.f, {0.f, 2.f, 0.f});
  const BoneTrack& track = *clip.FindTrack("Arm");
  // Half-way between 0 and 90 degrees is 45, and a time of 2 holds the last key.
  EXPECT_NEAR(YawDegrees(AnimationClip::SampleRotation(track, 0.5f)), 45.f, 1e-3f);
  EXPECT_NEAR(YawDegrees(AnimationClip::SampleRotation(track, 2.f)), 90.f, 1e-3f);
  // The position keys start at 0.5, so 0.75 is half-way between them and gives 1, while 0.1 lies
  // before the first key and holds its 0.
  EXPECT_NEAR(AnimationClip::SamplePosition(track, 0.75f).y, 1.f, 1e-5f);
  EXPECT_NEAR(AnimationClip::SamplePosition(track, 0.1f).y, 0.f, 1e-5f);
  EXPECT_EQ(clip.FindTrack("Leg"), nullptr);
}

TEST_F(AnimatorTest, ParametersByIdAndByName) {
  Animator& a = MakeAnimator(BasicController());
  // Opened once the animator exists, so the count of lines further down covers just the calls made
  // here.
  LogCapture log(scene.GetLog());
  static const ParameterId speed("Speed");
  EXPECT_FLOAT_EQ(a.GetFloat(speed), 1.f);  // defaults
  EXPECT_EQ(a.GetInteger("Count"), 2);
  EXPECT_TRUE(a.GetBool("Guard"));
  // Values are set by id and read by name, or the other way round, to show that both ways reach
  // the same parameter.
  a.SetFloat(speed, 0.25f);
  a.SetInteger("Count", 5);
  a.SetBool(ParameterId("Guard"), false);
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
  EXPECT_EQ(a.GetInteger(ParameterId("Count")), 5);
  EXPECT_FALSE(a.GetBool("Guard"));

  a.SetTrigger("Raise");
  EXPECT_TRUE(a.GetBool("Raise"));
  a.ResetTrigger("Raise");
  EXPECT_FALSE(a.GetBool("Raise"));

  // Unknown names and wrong types are refused with one warning each, however often they come.
  a.SetFloat("Nope", 1.f);
  a.SetFloat("Nope", 2.f);
  // Speed is a float, so setting it as a trigger must leave its 0.25 unchanged. With the two calls
  // for Nope that makes three refusals but two lines, as the repeated name is reported once.
  a.SetTrigger("Speed");
  EXPECT_FALSE(a.HasParameter(ParameterId("Nope")));
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("no parameter Nope"));
  EXPECT_TRUE(log.Contains("parameter Speed is a float"));
}

TEST_F(AnimatorTest, TriggerCrossFadesOverTheTransitionDuration) {
  Animator& a = MakeAnimator(BasicController());
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInState("Rest"));
  EXPECT_NEAR(ArmYaw(), 0.f, 1e-3f);

  a.SetTrigger("Raise");
  a.Advance(0.1f);  // half of the 0.2 s fade
  // The animator already counts as being in the state it fades to, while the old state still holds
  // half of the weight: 0.5 * 0 + 0.5 * 90 = 45 degrees.
  EXPECT_TRUE(a.IsInState("Raised"));
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_FALSE(a.GetBool("Raise")) << "the transition consumes its trigger";
  EXPECT_NEAR(a.TransitionProgress(), 0.5f, 1e-4f);
  EXPECT_NEAR(a.StateWeight(0), 0.5f, 1e-4f);
  EXPECT_NEAR(a.StateWeight(1), 0.5f, 1e-4f);
  EXPECT_NEAR(ArmYaw(), 45.f, 0.5f);

  a.Advance(0.05f);
  // Three quarters of the fade. The wider tolerance allows for a blend whose angle is not linear
  // in the weight: a normalized linear blend of the two rotations would give about 68.4 degrees.
  EXPECT_NEAR(ArmYaw(), 67.5f, 1.5f);
  a.Advance(0.05f);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_FLOAT_EQ(a.StateWeight(1), 1.f);
  EXPECT_FLOAT_EQ(a.StateWeight(0), 0.f);
  EXPECT_NEAR(ArmYaw(), 90.f, 1e-3f);
}

TEST_F(AnimatorTest, PunchRaisesItsImpactEventOnceAtTheClipTime) {
  Animator& a = MakeAnimator(BasicController());
  a.SetTrigger("Punch");
  for (int frame = 0; frame < 60; ++frame) a.Advance(1.f / 60.f);
  ASSERT_EQ(recorder.Count("OnImpact"), 1);
  EXPECT_EQ(recorder.Calls[0].Int, 7);
  // Delivered in the step that reached 0.25 s of the 0.5 s clip.
  EXPECT_GE(recorder.Calls[0].StateTime, 0.5f);
  // Leaves room for two frames past the event: 2/60 s of a 0.5 s clip is about 0.067 of normalized
  // time.
  EXPECT_LT(recorder.Calls[0].StateTime, 0.5f + 2.f / 60.f / 0.5f);
  EXPECT_TRUE(a.IsInState("Rest")) << "the punch leaves at its exit time";
}

TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameJumpsOverThem) {
  auto c = std::make_shared<AnimatorController>("Events");
  auto loop = YawClip("Loop", 0.f, 1.f, true);
  loop->AddEvent({0.f, "Start", "", 0, 0.f});
  loop->AddEvent({0.5f, "Middle", "", 0, 0.f});
  c->AddLayer("Base").AddClipState("Loop", loop);
  Animator& a = MakeAnimator(c);

  // An event at time 0 belongs to the first pass, although the clock starts exactly on it. The
  // three steps cover 0 to 0.3, 0.3 to 1.2 and 1.2 to 2.2, so they cross the start at 0, the
  // middle and start at 0.5 and 1.0, then those at 1.5 and 2.0.
  a.Advance(0.3f);  // the start of the first pass
  EXPECT_EQ(recorder.Count("Start"), 1);
  EXPECT_EQ(recorder.Count("Middle"), 0);
  a.Advance(0.9f);  // jumps over 0.5 and over the start of the second pass
  EXPECT_EQ(recorder.Count("Middle"), 1);
  EXPECT_EQ(recorder.Count("Start"), 2);
  a.Advance(1.f);  // exactly one more pass: 1.2 -> 2.2
  EXPECT_EQ(recorder.Count("Middle"), 2);
  EXPECT_EQ(recorder.Count("Start"), 3);
}

TEST_F(AnimatorTest, ALoopPlaysAtItsSpeedHowEverLongItHasRun) {
  // Days into one looping state (here started millions of passes in) a frame still moves the
  // phase by exactly its share, and the loop's events keep coming once a pass.
  auto c = std::make_shared<AnimatorController>("Long");
  auto loop = YawClip("Loop", 0.f, 1.f, true);
  loop->AddEvent({0.5f, "Middle", "", 0, 0.f});
  c->AddLayer("Base").AddClipState("Loop", loop);
  Animator& a = MakeAnimator(c);
  // Near 4 million neighbouring floats are 0.25 apart, so adding 1/60 to a single float of that
  // size would change nothing and the loop would stand still. The passes and the phase within a
  // pass cannot share one such number.
  a.Play("Loop", 0, 4.e6f);  // about 46 hours of a one-second loop
  // How far the phase is from `expected`, around the loop.
  auto offBy = [&](float expected) {
    const float phase = a.NormalizedTime() - std::floor(a.NormalizedTime());
    const float d = std::abs(phase - expected);
    return std::min(d, 1.f - d);
  };
  for (int i = 0; i < 60; ++i) a.Advance(1.f / 60.f);
  EXPECT_LT(offBy(0.f), 1e-3f) << "sixty frames of a second are one whole pass";
  EXPECT_EQ(recorder.Count("Middle"), 1);
  for (int i = 0; i < 30; ++i) a.Advance(1.f / 60.f);
  EXPECT_LT(offBy(0.5f), 1e-3f);
  // The phase may be kept apart from the passes, but the time reported must still show that the
  // first pass is over.
  EXPECT_GE(a.NormalizedTime(), 1.f) << "a loop that has run reads as past its first pass";
}

TEST_F(AnimatorTest, AClipOfAVanishingLengthMadeInCodeKeepsTheTimeAndPoseDefined) {
  // Files refuse such a length; a clip built in code may still have one.
  auto c = std::make_shared<AnimatorController>("Odd");
  auto loop = YawClip("Loop", 0.f, 1.f, true);
  // One frame of 1/60 s is about 1.7e28 passes of such a clip. Raising the start event for each of
  // them would never end, hence the cap checked below: at most 50 in ten frames, five a frame on
  // average.
  loop->Length = 1.e-30f;
  loop->AddEvent({0.f, "Start", "", 0, 0.f});
  c->AddLayer("Base").AddClipState("Loop", loop);
  Animator& a = MakeAnimator(c);
  for (int i = 0; i < 10; ++i) a.Advance(1.f / 60.f);
  EXPECT_TRUE(std::isfinite(a.NormalizedTime()));
  EXPECT_TRUE(std::isfinite(ArmYaw()));
  EXPECT_LE(recorder.Count("Start"), 50) << "a bounded number of passes raise events";

  // Comparisons with a NaN are false, so a key search that relies on them alone could run off the
  // end of the list.
  const BoneTrack track{"Leg", {}, {{0.f, glm::vec3(1.f)}, {1.f, glm::vec3(2.f)}}};
  EXPECT_EQ(AnimationClip::SamplePosition(track, std::numeric_limits<float>::quiet_NaN()), glm::vec3(1.f))
      << "a time that is not a number reads the first key, never past the last";
}

TEST_F(AnimatorTest, AnInterruptedPunchNeverReachesItsImpact) {
  Animator& a = MakeAnimator(BasicController());
  std::vector<std::string> observed;
  a.OnEventRaised.Subscribe(
      [&](std::string_view function, const AnimationEventArgs&) { observed.emplace_back(function); });
  a.SetTrigger("Punch");
  a.Advance(0.1f);
  // The fade lasts from 0.1 s to 0.4 s of the punch, so its impact time of 0.25 s passes while the
  // punch still has weight. A state that is fading out must not raise its events even then.
  a.CrossFade("Raised", 0.3f);  // the punch fades out across its impact time
  for (int i = 0; i < 10; ++i) a.Advance(0.05f);
  EXPECT_EQ(recorder.Count("OnImpact"), 0);
  EXPECT_TRUE(observed.empty());

  a.SetTrigger("Punch");  // a full punch still strikes, seen by receivers and subscribers
  for (int i = 0; i < 10; ++i) a.Advance(0.05f);
  EXPECT_EQ(recorder.Count("OnImpact"), 1);
  EXPECT_EQ(observed, std::vector<std::string>{"OnImpact"});
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsStateOnlyWhenAllowed) {
  auto c = std::make_shared<AnimatorController>("Self");
  c->AddParameter("Hit", AnimatorParameterType::Float);
  AnimatorLayer& layer = c->AddLayer("Base");
  layer.AddClipState("Idle", YawClip("Idle", 0.f));
  const int hit = layer.AddClipState("Hit", YawClip("Hit", 20.f, 1.f, false));
  // The transition leaves from any state, Hit included, and its condition stays true because a
  // float is not used up as a trigger is.
  layer.AddTransition(kAnyState, hit).When(ParameterId("Hit"), ConditionMode::Greater, 0.5f).Fade(0.f);
  Animator& a = MakeAnimator(c);
  a.SetFloat("Hit", 1.f);
  a.Advance(0.2f);
  a.Advance(0.2f);
  EXPECT_TRUE(a.IsInState("Hit"));
  // Two steps of 0.2 s on a clip of 1 s add up to 0.4; a restart in the second step would leave
  // 0.2.
  EXPECT_NEAR(a.NormalizedTime(), 0.4f, 1e-5f) << "a held condition must not restart the state";
}

TEST_F(AnimatorTest, WalkBlendFollowsForwardAndDirection) {
  auto c = std::make_shared<AnimatorController>("Walk");
  c->AddParameter("Forward", AnimatorParameterType::Float);
  c->AddParameter("Direction", AnimatorParameterType::Float);
  // The points are pairs of direction and forward, in the order of the two parameters. Swapping
  // the parameters would make walking forward pick the clip for walking right.
  c->AddLayer("Base").AddState(AnimatorState{
      "Locomotion",
      AnimatorMotion::Blend2D(ParameterId("Direction"), ParameterId("Forward"),
                              {{LegClip("Idle", {0.f, 0.f, 0.f}), {0.f, 0.f}},
                               {LegClip("WalkForward", {0.f, 0.f, 1.f}), {0.f, 1.f}},
                               {LegClip("WalkBack", {0.f, 0.f, -1.f}), {0.f, -1.f}},
                               {LegClip("WalkRight", {1.f, 0.f, 0.f}), {1.f, 0.f}},
                               {LegClip("WalkLeft", {-1.f, 0.f, 0.f}), {-1.f, 0.f}}}),
      1.f,
      {}});
  Animator& a = MakeAnimator(c);
  struct Case {
    float Forward, Direction;
    glm::vec3 Offset;
  };
  // Values between points mix their clips: forward 0.5 is half Idle and half WalkForward, which
  // moves the leg 0.5 along z, and direction -0.5 is half WalkLeft, -0.5 along x.
  const Case cases[] = {
      {0.f, 0.f, {0.f, 0.f, 0.f}},   {1.f, 0.f, {0.f, 0.f, 1.f}},  {0.5f, 0.f, {0.f, 0.f, 0.5f}},
      {-1.f, 0.f, {0.f, 0.f, -1.f}}, {0.f, 1.f, {1.f, 0.f, 0.f}},  {0.f, -0.5f, {-0.5f, 0.f, 0.f}},
      {3.f, 0.f, {0.f, 0.f, 1.f}},  // beyond the outermost point: the walk itself
  };
  for (const Case& k : cases) {
    a.SetFloat("Forward", k.Forward);
    a.SetFloat("Direction", k.Direction);
    a.Advance(1.f / 60.f);
    // Takes the rest position away again, so the clip's offset is left to compare.
    const glm::vec3 offset = leg.GetTransform().LocalPosition() - glm::vec3(0.f, -1.f, 0.f);
    EXPECT_NEAR(offset.x, k.Offset.x, 1e-4f) << k.Forward << "," << k.Direction;
    EXPECT_NEAR(offset.z, k.Offset.z, 1e-4f) << k.Forward << "," << k.Direction;
  }
}

TEST_F(AnimatorTest, BlendOneDimensionClampsAtTheEnds) {
  auto c = std::make_shared<AnimatorController>("Hit");
  c->AddParameter("HitDirection", AnimatorParameterType::Float, 0.5f);
  c->AddLayer("Base").AddState(AnimatorState{
      "Hit",
      AnimatorMotion::Blend1D(ParameterId("HitDirection"),
                              {{YawClip("Left", -40.f), {0.f, 0.f}},
                               {YawClip("Front", 0.f), {0.5f, 0.f}},
                               {YawClip("Right", 40.f), {1.f, 0.f}}}),
      1.f,
      {}});
  Animator& a = MakeAnimator(c);
  // 0.75 lies half-way between Front at 0.5 and Right at 1, so the yaw is half of 40. Values below
  // 0 or above 1 take the end clip unchanged instead of continuing the line.
  const std::pair<float, float> cases[] = {{0.5f, 0.f}, {0.75f, 20.f}, {0.f, -40.f}, {1.5f, 40.f}, {-2.f, -40.f}};
  for (auto [direction, yaw] : cases) {
    a.SetFloat("HitDirection", direction);
    a.Advance(0.01f);
    EXPECT_NEAR(ArmYaw(), yaw, 0.2f) << direction;
  }
}

TEST_F(AnimatorTest, MaskedLayerOverridesOnlyItsBones) {
  auto c = std::make_shared<AnimatorController>("Layers");
  c->AddParameter("Punch", AnimatorParameterType::Trigger);
  auto walk = YawClip("Walk", 10.f);
  walk->AddPositionKey("Leg", 0.f, {0.f, 0.f, 0.3f});
  c->AddLayer("Base").AddClipState("Walk", walk);
  AnimatorLayer& arms = c->AddLayer("Arm");
  // Limits the layer to the arm, so the leg has to stay with the walk's 0.3 even while the punch
  // plays at full weight.
  arms.Mask = {"Arm"};
  const int empty = arms.AddEmptyState("Empty");
  auto punch = YawClip("Punch", 80.f, 0.5f, false);
  punch->AddPositionKey("Leg", 0.f, {0.f, 0.f, -5.f});  // outside the mask: ignored
  const int hook = arms.AddClipState("Punch", punch);
  // The punch fades in over 0.1 s from an empty state, so the arm moves from the base layer's 10
  // degrees: half-way is 10 + 0.5 * 70 = 45.
  arms.AddTransition(kAnyState, hook).OnTrigger(ParameterId("Punch")).Fade(0.1f);
  arms.AddTransition(hook, empty).ExitAt(1.f).Fade(0.f);
  Animator& a = MakeAnimator(c);

  a.Advance(0.1f);
  EXPECT_NEAR(ArmYaw(), 10.f, 1e-3f) << "an empty state lets the base layer through";
  a.SetTrigger("Punch");
  a.Advance(0.05f);
  EXPECT_NEAR(ArmYaw(), 45.f, 0.5f) << "half-way into the punch";
  a.Advance(0.05f);
  EXPECT_NEAR(ArmYaw(), 80.f, 1e-3f);
  EXPECT_NEAR(leg.GetTransform().LocalPosition().z, 0.3f, 1e-5f);
  // Half the layer weight, with the punch fully faded in, gives the same mix of 10 and 80 degrees.
  a.SetLayerWeight(1, 0.5f);
  a.Advance(0.01f);
  EXPECT_NEAR(ArmYaw(), 45.f, 0.5f);
  a.SetLayerWeight(1, 1.f);
  a.Advance(0.5f);
  // The step before carried the punch past its end but did not leave it; this short one finds the
  // exit time reached and takes the transition.
  a.Advance(0.01f);  // exit times are tested at the start of a step
  EXPECT_TRUE(a.IsInState("Empty", 1));
  EXPECT_NEAR(ArmYaw(), 10.f, 1e-3f);
}

TEST_F(AnimatorTest, TheSystemStepsAnimatorsWithScaledTimeAndTheirSpeed) {
  Animator& a = MakeAnimator(BasicController());
  ASSERT_NE(scene.GetModule<AnimationSystem>(), nullptr);
  EXPECT_EQ(AnimationSystem::Of(scene).AnimatorCount(), 1u);

  // The Rest clip lasts 1 s, so the normalized time equals the seconds played, and the numbers
  // below can be read as sums of steps.
  scene.RunFrame(0.25f);
  EXPECT_NEAR(a.NormalizedTime(), 0.25f, 1e-5f);
  scene.GetTime().SetTimeScale(0.5f);
  a.Speed = 2.f;
  scene.RunFrame(0.25f);  // 0.125 s of game time at double speed
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-5f);

  // A disabled animator leaves the system's count and its time stands still; enabling it again
  // continues from 0.5 rather than from the start.
  a.SetEnabled(false);
  scene.RunFrame(0.25f);
  EXPECT_NEAR(a.NormalizedTime(), 0.5f, 1e-5f);
  EXPECT_EQ(AnimationSystem::Of(scene).AnimatorCount(), 0u);

  a.SetEnabled(true);
  // The time scale is still 0.5, but unscaled time ignores it: the full 0.25 s is added, giving
  // 0.75.
  a.UseUnscaledTime = true;
  a.Speed = 1.f;
  scene.RunFrame(0.25f);
  EXPECT_NEAR(a.NormalizedTime(), 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, EventsArriveInTheAnimationPhaseOfAFrame) {
  MakeAnimator(BasicController()).SetTrigger("Punch");
  // Frame 15 lands on 0.25 s exactly, where rounding could put the event on either side. The test
  // therefore checks at 14 frames and again at 16.
  for (int i = 0; i < 14; ++i) scene.RunFrame(1.f / 60.f);  // 0.233 s
  EXPECT_EQ(recorder.Count("OnImpact"), 0);
  scene.RunFrame(1.f / 60.f);
  scene.RunFrame(1.f / 60.f);  // 0.267 s
  EXPECT_EQ(recorder.Count("OnImpact"), 1);
}

TEST_F(AnimatorTest, UnknownBonesAndBadReferencesAreReported) {
  LogCapture log(scene.GetLog());
  auto c = std::make_shared<AnimatorController>("Broken");
  c->AddParameter("Level", AnimatorParameterType::Int);
  AnimatorLayer& layer = c->AddLayer("Base");
  auto clip = YawClip("Ghost", 0.f);
  clip->AddRotationKey("Tail", 0.f, glm::quat(1.f, 0.f, 0.f, 0.f));
  layer.AddClipState("Ghost", clip);
  // The layer has the single state 0, so 3 points nowhere, and a trigger condition does not fit an
  // int parameter. Validation reports both.
  layer.AddTransition(0, 3).OnTrigger(ParameterId("Level"));
  EXPECT_FALSE(c->Validate(scene.GetLog()));
  EXPECT_TRUE(log.Contains("destination state is out of range"));
  EXPECT_TRUE(log.Contains("condition does not fit parameter Level"));

  // The controller is used although it failed validation: the arm is bound and plays, and the
  // missing bone and the broken transition are passed over.
  Animator& a = MakeAnimator(c);
  EXPECT_TRUE(log.Contains("no bone named Tail"));
  EXPECT_EQ(a.BoundBoneCount(), 1u);
  EXPECT_NE(a.FindBone("Arm"), nullptr);
  EXPECT_EQ(a.FindBone("Tail"), nullptr);
  a.Advance(0.1f);  // never follows the broken transition
  EXPECT_TRUE(a.IsInState("Ghost"));
}

TEST_F(AnimatorTest, RebindKeepsTheRestPoseOfBonesAlreadyBound) {
  auto c = std::make_shared<AnimatorController>("Rest");
  c->AddLayer("Base").AddClipState("Turned", YawClip("Turned", 30.f));
  Animator& a = MakeAnimator(c);
  a.Advance(0.1f);
  ASSERT_NEAR(ArmYaw(), 30.f, 1e-3f);
  // The arm stands at 30 degrees when this runs. If that were taken as its rest pose, the clip's
  // 30 would be added to it and the arm would end at 60.
  a.Rebind();  // as when the body is created inside a template, after being posed
  a.Advance(0.1f);
  EXPECT_NEAR(ArmYaw(), 30.f, 1e-3f) << "the clip applies to the rest pose, not on top of itself";

  SceneObject& tail = scene.CreateObject("Tail", &body.GetTransform());
  tail.GetTransform().SetLocalPosition({0.f, 0.f, -1.f});
  auto withTail = std::make_shared<AnimatorController>("Tail");
  auto wag = YawClip("Wag", 30.f);
  wag->AddPositionKey("Tail", 0.f, {0.f, 0.5f, 0.f});
  withTail->AddLayer("Base").AddClipState("Wag", wag);
  // Tail is new to the animator, so its place at this moment becomes its rest: the clip's 0.5 in y
  // is added to (0, 0, -1), and z stays as it was.
  a.SetController(withTail);
  a.Advance(0.1f);
  EXPECT_NEAR(tail.GetTransform().LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(tail.GetTransform().LocalPosition().z, -1.f, 1e-5f) << "a new bone's rest is where it was";
}

// --- Loading -----------------------------------------------------------------------------------

TEST(AnimationClipLoadTest, ReadsTheClipFormat) {
  Log log;
  log.SetStderr(false);
  // A row is a time followed by x, y and z, in degrees for rotations. 0.25 s is half-way to the 90
  // degrees at 0.5 s, hence the 45 below; the lone position key at 0.5 s also holds for earlier
  // times, so time 0 reads its 0.1.
  auto clip = ParseAnimationClip(R"({
    "name": "LeftHook", "length": 0.5, "loop": false,
    "events": [{"time": 0.25, "function": "OnLeftPunchAnimationEvent", "int": 3, "float": 1.5, "string": "x"}],
    "bones": {"LeftForearm": {"rot": [[0, 0, 0, 0], [0.5, 0, 90, 0]], "pos": [[0.5, 0, 0.1, 0]]}}
  })", "LeftHook.json", log);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name, "LeftHook");
  EXPECT_FLOAT_EQ(clip->Length, 0.5f);
  EXPECT_FALSE(clip->Loop);
  ASSERT_EQ(clip->Events.size(), 1u);
  EXPECT_EQ(clip->Events[0].Function, "OnLeftPunchAnimationEvent");
  EXPECT_EQ(clip->Events[0].Int, 3);
  EXPECT_FLOAT_EQ(clip->Events[0].Float, 1.5f);
  EXPECT_EQ(clip->Events[0].String, "x");
  const BoneTrack* track = clip->FindTrack("LeftForearm");
  ASSERT_NE(track, nullptr);
  EXPECT_NEAR(YawDegrees(AnimationClip::SampleRotation(*track, 0.25f)), 45.f, 1e-3f);
  EXPECT_NEAR(AnimationClip::SamplePosition(*track, 0.f).y, 0.1f, 1e-6f);

  // Length alone makes a clip: events, bones and the loop flag may be left out, and the name comes
  // from the file name without folder or ending.
  auto unnamed = ParseAnimationClip(R"({"length": 1})", "dir/Idle.json", log);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->Name, "Idle") << "a clip without a name takes its file's";
}

struct BadClip {
  const char* Json;
  const char* Field;  // the field and what its line says
};

class AnimationClipBadFieldTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipBadFieldTest, NamesTheFileAndFieldAndSkipsTheClip) {
  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  EXPECT_EQ(ParseAnimationClip(GetParam().Json, "assets/animations/Bad.json", log), nullptr);
  // A refused clip leaves exactly one line, which has to name the file and the field and say that
  // the clip was skipped.
  ASSERT_EQ(capture.Lines().size(), 1u);
  const std::string& line = capture.Lines()[0];
  EXPECT_NE(line.find("assets/animations/Bad.json"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().Field), std::string::npos) << line;
  EXPECT_NE(line.find("skipped"), std::string::npos) << line;
}

// Some bounds depend on the clip: an event or key time ends at its length, and a key may not come
// before the previous one, so after 0.5 the range is 0.5..1. The huge numbers test the reading
// itself: 1e39 fits a double but not a float and is reported as out of range, 1e309 fits neither
// and has its own message, and 4294967296 is 2^32, which would become 0 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnimationClipBadFieldTest,
    ::testing::Values(
        BadClip{R"({"loop": true})", "Bad.json: length: missing"},
        BadClip{R"({"length": -1})", "Bad.json: length: expected a number in 0.01..600, got -1"},
        BadClip{R"({"length": "long"})", "Bad.json: length: expected a number"},
        BadClip{R"({"length": 1e39})", "length: expected a number in 0.01..600, got 1e39"},
        BadClip{R"({"length": 1e-30})", "length: expected a number in 0.01..600, got 1e-30"},
        BadClip{R"({"length": 1e309})", "length: 1e309 is too large a number to read"},
        BadClip{R"({"length": 1, "loop": 1})", "loop: expected true or false, got 1"},
        BadClip{R"({"length": 1, "name": ""})", "name: expected a text of 1..100 characters"},
        BadClip{R"({"length": 1, "speed": 2})", "speed: unknown field"},
        BadClip{R"({"lenght": 1, "length": 1})", "lenght: unknown field (did you mean length?)"},
        BadClip{R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].function: missing"},
        BadClip{R"({"length": 1, "events": [{"time": 2, "function": "F"}]})",
                "events[0].time: expected a number in 0..1, got 2"},
        BadClip{R"({"length": 1, "events": [{"time": 0, "function": "F", "int": 0.5}]})",
                "events[0].int: expected a whole number"},
        BadClip{R"({"length": 1, "events": [{"time": 0, "function": "F", "int": 4294967296}]})",
                "events[0].int: expected a whole number in -1000000..1000000, got 4294967296"},
        BadClip{R"({"length": 1, "events": {"time": 0}})", "events: expected a list"},
        BadClip{R"({"length": 1, "bones": {"Arm": {"rot": [[0, 1, 2]]}}})",
                "bones.Arm.rot[0]: expected a list of 4 entries, got 3"},
        BadClip{R"({"length": 1, "bones": {"Arm": {"rot": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}})",
                "bones.Arm.rot[1][0]: expected a number in 0.5..1, got 0.2"},
        BadClip{R"({"length": 1, "bones": {"Arm": {"pos": [[0, 0, "up", 0]]}}})",
                "bones.Arm.pos[0][2]: expected a number"},
        BadClip{R"({"length": 1, "bones": {"Pelvis": {"pos": [[0, 0, 1e30, 0]]}}})",
                "bones.Pelvis.pos[0][2]: expected a number in -100..100, got 1e30"},
        BadClip{R"({"length": 1, "bones": {"Arm": {"rot": [[0, 0, 1e39, 0]]}}})",
                "bones.Arm.rot[0][2]: expected a number in -3600..3600, got 1e39"},
        BadClip{R"({"length": 1, "bones": {"Arm": {"rotation": []}}})",
                "bones.Arm.rotation: unknown field"},
        BadClip{R"({"length": 1, "bones": {"Arm": {"pos": [[1.5, 0, 0, 0]]}}})",
                "bones.Arm.pos[0][0]: expected a number in 0..1, got 1.5"},
        BadClip{R"({"length": 1, "bones": {"": {}}})", "bones.: bone name is empty"},
        BadClip{R"({"length": 1,)", "not valid JSON"}));

TEST(AnimationClipLoadTest, TheShippedClipsLoadWithoutALine) {
  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  AnimationClipLibrary library;
  // The number has to change along with the clips in the folder; a clip that fails to load lowers
  // it.
  EXPECT_EQ(library.LoadDirectory(AssetsDirectory() / "animations", log),
            14);
  // The message is built only when the check fails, so front is not called on an empty list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
  const auto hook = library.Find("LeftHook");
  ASSERT_NE(hook, nullptr);
  EXPECT_FLOAT_EQ(hook->Length, 0.45f);
  ASSERT_EQ(hook->Events.size(), 1u);
  EXPECT_EQ(hook->Events[0].Function, "OnLeftPunchAnimationEvent");
}

TEST(AnimationClipLoadTest, LibrarySkipsBadFilesAndKeepsTheRest) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sj_clips_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what an earlier run may have left under the same name, since a stray clip would change
  // the count.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the library reads it.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  write("a_idle.json", R"({"name": "Idle", "length": 1, "loop": true})");
  write("b_bad.json", R"({"name": "Bad", "length": 1, "bones": {"Arm": {"rot": [[3, 0, 0, 0]]}}})");
  // The leading letters put a_idle before c_copy in name order, and the check on length 1 relies
  // on Idle being read from the former first.
  write("c_copy.json", R"({"name": "Idle", "length": 2})");
  write("d_walk.json", R"({"name": "Walk", "length": 0.6})");
  write("notes.txt", "not a clip");
  // A valid clip beside the folder, so nothing but the link that leads to it keeps it out.
  std::ofstream(dir.string() + "_outside.json") << R"({"name": "Outside", "length": 1})";
  std::filesystem::create_symlink(dir.string() + "_outside.json", dir / "e_link.json");

  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  AnimationClipLibrary library;
  // Idle and Walk count. The bad key time, the repeated name, the link and the text file do not,
  // and none of them stops the files after it.
  EXPECT_EQ(library.LoadDirectory(dir, log), 2);
  EXPECT_NE(library.Find("Idle"), nullptr);
  EXPECT_FLOAT_EQ(library.Find("Idle")->Length, 1.f) << "the first clip of a name stays";
  EXPECT_NE(library.Find("Walk"), nullptr);
  EXPECT_EQ(library.Find("Bad"), nullptr);
  EXPECT_EQ(library.Find("Outside"), nullptr);
  EXPECT_TRUE(capture.Contains("e_link.json: leads out of its folder through a link"));
  EXPECT_TRUE(capture.Contains("b_bad.json: bones.Arm.rot[0][0]: "));
  EXPECT_TRUE(capture.Contains("c_copy.json: name: "));
  std::filesystem::remove_all(dir);
  // Lies next to the folder, so removing the folder does not remove it.
  std::filesystem::remove(dir.string() + "_outside.json");

  // The folder is gone by now: a missing directory gives 0 and a line in the log.
  EXPECT_EQ(library.LoadDirectory(dir, log), 0);
  EXPECT_TRUE(capture.Contains("cannot read directory"));
}

}  // namespace
}  // namespace sj
