// The standard boxer body: its bone table and proportions, the shipped clips and controller,
// and the animated skeleton under the game's parameters and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/prefabs/boxer_body.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_event_receiver.h"
#include "platform/animation/animator.h"

namespace sj {
namespace {

struct PunchRecorder : Component, AnimationEventReceiver {
  std::vector<std::string> Calls;
  bool OnAnimationEvent(std::string_view function, const AnimationEventArgs&) override {
    Calls.emplace_back(function);
    return true;
  }
  long Count(std::string_view f) const { return std::count(Calls.begin(), Calls.end(), f); }
};

// Lowest and highest world height a part's solid reaches in its bone's current pose.
std::pair<float, float> HeightRange(const BoxerSkeleton& skeleton, BoxerBone bone) {
  const BoxerBoneInfo& info = BoxerBoneInfoOf(bone);
  const Transform& t = skeleton.Bone(bone);
  const BoxerPartShape& s = info.Shape;
  float low = 1e9f, high = -1e9f;
  auto add = [&](glm::vec3 local) {
    const float y = t.TransformPoint(local).y;
    low = std::min(low, y);
    high = std::max(high, y);
  };
  if (s.Kind == PartShapeKind::Box) {
    for (int i = 0; i < 8; ++i)
      add(s.Center + 0.5f * s.Size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
  } else {
    const float half = 0.5f * s.Length + s.Radius;
    add(s.Center + glm::vec3(0.f, half, 0.f));
    add(s.Center - glm::vec3(0.f, half, 0.f));
  }
  return {low, high};
}

class BoxerBodyTest : public ::testing::Test {
 protected:
  BoxerBodyTest() : root(scene.CreateObject("Boxer")) { scene.GetLog().SetStderr(false); }

  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.f)); i < n; ++i)
      scene.RunFrame(1.f / 60.f);
  }

  Scene scene;
  SceneObject& root;
};

TEST_F(BoxerBodyTest, SkeletonHasEveryBoneUnderItsParent) {
  const BoxerSkeleton skeleton = BuildBoxerSkeleton(root);
  const std::vector<std::string> expected = {
      "Pelvis",       "Spine",        "Chest",     "Head",          "LeftUpperArm",
      "LeftForearm",  "LeftHand",     "RightUpperArm", "RightForearm", "RightHand",
      "LeftThigh",    "LeftShin",     "LeftFoot",  "RightThigh",    "RightShin",
      "RightFoot"};
  ASSERT_EQ(expected.size(), kBoxerBoneCount);
  for (std::size_t i = 0; i < kBoxerBoneCount; ++i) {
    const BoxerBoneInfo& info = kBoxerSkeleton[i];
    EXPECT_EQ(info.Name, expected[i]);
    EXPECT_EQ(static_cast<std::size_t>(info.Bone), i);
    EXPECT_EQ(FindBoxerBone(info.Name), info.Bone);
    const Transform& bone = skeleton.Bone(info.Bone);
    EXPECT_EQ(bone.Object().Name(), info.Name);
    const Transform& parent = info.Parent == BoxerBone::Count ? root.GetTransform()
                                                              : skeleton.Bone(info.Parent);
    EXPECT_EQ(bone.Parent(), &parent) << info.Name;
  }
  EXPECT_FALSE(FindBoxerBone("Tail"));
  EXPECT_NE(root.GetTransform().Find("Pelvis/Spine/Chest/RightUpperArm/RightForearm/RightHand"),
            nullptr);
}

TEST_F(BoxerBodyTest, PartsHaveHumanoidProportionsAndMasses) {
  const BoxerSkeleton skeleton = BuildBoxerSkeleton(root);
  const float top = HeightRange(skeleton, BoxerBone::Head).second;
  EXPECT_GT(top, 1.74f);
  EXPECT_LT(top, 1.86f);
  for (BoxerBone foot : {BoxerBone::LeftFoot, BoxerBone::RightFoot})
    EXPECT_NEAR(HeightRange(skeleton, foot).first, 0.f, 0.01f) << "feet stand on the root";

  float total = 0.f;
  std::set<std::string_view> slots;
  for (const BoxerBoneInfo& info : kBoxerSkeleton) {
    total += info.Shape.Mass;
    slots.insert(info.Shape.ColourSlot);
    if (info.Parent == BoxerBone::Count) continue;
    const float a = info.Shape.Mass, b = BoxerBoneInfoOf(info.Parent).Shape.Mass;
    EXPECT_LE(std::max(a, b) / std::min(a, b), 2.f + 1e-4f) << info.Name << " to its parent";
    // Mirror images: every left part has a right twin across x = 0.
    if (info.Name.starts_with("Left")) {
      const auto twin = FindBoxerBone("Right" + std::string(info.Name.substr(4)));
      ASSERT_TRUE(twin) << info.Name;
      const BoxerBoneInfo& right = BoxerBoneInfoOf(*twin);
      EXPECT_FLOAT_EQ(info.RestPosition.x, -right.RestPosition.x);
      EXPECT_FLOAT_EQ(info.Shape.Mass, right.Shape.Mass);
    }
  }
  EXPECT_GT(total, 55.f);
  EXPECT_LT(total, 95.f);
  EXPECT_EQ(slots, (std::set<std::string_view>{"Skin", "Shorts", "Gloves", "Shoes"}));
}

TEST_F(BoxerBodyTest, ShippedClipsAndControllerLoadCleanly) {
  LogCapture log(scene.GetLog());
  const BoxerAnimationSet& set = BoxerAnimations(scene);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  for (std::string_view name : kBoxerClipNames) EXPECT_NE(set.Clips.Find(name), nullptr) << name;
  ASSERT_NE(set.Controller, nullptr);
  EXPECT_TRUE(set.Controller->Validate(scene.GetLog()));
  EXPECT_EQ(&BoxerAnimations(scene), &set) << "loaded once per scene";

  const auto left = set.Clips.Find("LeftHook");
  ASSERT_EQ(left->Events.size(), 1u);
  EXPECT_EQ(left->Events[0].Function, "OnLeftPunchAnimationEvent");
  EXPECT_EQ(set.Clips.Find("RightHook")->Events.at(0).Function, "OnRightPunchAnimationEvent");
}

TEST_F(BoxerBodyTest, MissingClipsAreReportedAndHeldStill) {
  LogCapture log(scene.GetLog());
  AnimationClipLibrary empty;
  auto controller = BuildBoxerAnimatorController(empty, scene.GetLog());
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(log.Contains("clip LeftHook is missing"));
  BoxerSkeleton skeleton = BuildBoxerSkeleton(root);
  Animator& animator = root.AddComponent<Animator>();
  animator.SetController(controller);
  animator.SetTrigger("LeftHook");
  Run(1.f);
  EXPECT_EQ(skeleton.Bone(BoxerBone::LeftHand).LocalPosition(),
            BoxerBoneInfoOf(BoxerBone::LeftHand).RestPosition);
}

TEST_F(BoxerBodyTest, IdleHoldsTheGuardUpOnTheFloor) {
  const BoxerBody body = BuildAnimatedBoxerBody(root);
  ASSERT_NE(body.BodyAnimator, nullptr);
  EXPECT_EQ(body.BodyAnimator->BoundBoneCount(), kBoxerBoneCount);
  const float chest = body.Skeleton.Bone(BoxerBone::Chest).Position().y;
  for (int i = 0; i < 60; ++i) {
    scene.RunFrame(1.f / 60.f);
    for (BoxerBone hand : {BoxerBone::LeftHand, BoxerBone::RightHand}) {
      const glm::vec3 p = body.Skeleton.Bone(hand).Position();
      EXPECT_GT(p.y, chest + 0.1f) << "fists at chin height";
      EXPECT_GT(p.z, 0.15f) << "fists in front of the body";
    }
    for (BoxerBone foot : {BoxerBone::LeftFoot, BoxerBone::RightFoot})
      EXPECT_NEAR(HeightRange(body.Skeleton, foot).first, 0.f, 0.08f);
  }
}

TEST_F(BoxerBodyTest, BothHooksInOneAnimationEachStrikeOnce) {
  const BoxerBody body = BuildAnimatedBoxerBody(root);
  PunchRecorder& recorder = root.AddComponent<PunchRecorder>();
  Animator& animator = *body.BodyAnimator;
  animator.SetTrigger(kBoxerLeftHook);
  Run(0.1f);
  animator.SetTrigger(kBoxerRightHook);  // before the left hook's impact
  float leftReach = 0.f;
  for (int i = 0; i < 60; ++i) {
    scene.RunFrame(1.f / 60.f);
    leftReach = std::max(leftReach, body.Skeleton.Bone(BoxerBone::LeftHand).Position().z);
  }
  EXPECT_EQ(recorder.Calls,
            (std::vector<std::string>{"OnLeftPunchAnimationEvent", "OnRightPunchAnimationEvent"}));
  EXPECT_GT(leftReach, 0.4f) << "the hook reaches out";
  EXPECT_TRUE(animator.IsInState("Guard", kBoxerLeftArmLayer));
  EXPECT_TRUE(animator.IsInState(kBoxerLocomotionState, kBoxerBaseLayer));
}

TEST_F(BoxerBodyTest, WalkingSwingsTheLegsByForward) {
  const BoxerBody body = BuildAnimatedBoxerBody(root);
  auto swing = [&] {
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 40; ++i) {
      scene.RunFrame(1.f / 60.f);
      const float pitch = glm::pitch(body.Skeleton.Bone(BoxerBone::LeftThigh).LocalRotation());
      low = std::min(low, pitch);
      high = std::max(high, pitch);
    }
    return glm::degrees(high - low);
  };
  const float standing = swing();
  body.BodyAnimator->SetFloat(kBoxerForward, 1.f);
  const float walking = swing();
  EXPECT_LT(standing, 8.f);
  EXPECT_GT(walking, 30.f);
}

struct StateCase {
  const char* Name;
  void (*Start)(Animator&);
  std::string_view During;
  float Seconds;
  std::string_view After;
};

class BoxerStateTest : public BoxerBodyTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(BoxerStateTest, ParametersLeadThroughTheStates) {
  const BoxerBody body = BuildAnimatedBoxerBody(root);
  Animator& animator = *body.BodyAnimator;
  Run(0.2f);
  GetParam().Start(animator);
  Run(0.05f);
  EXPECT_TRUE(animator.IsInState(GetParam().During)) << animator.CurrentStateName();
  animator.SetFloat(kBoxerReceiveHit, 0.f);
  Run(GetParam().Seconds);
  EXPECT_TRUE(animator.IsInState(GetParam().After)) << animator.CurrentStateName();
}

INSTANTIATE_TEST_SUITE_P(
    Boxer, BoxerStateTest,
    ::testing::Values(
        StateCase{"Hit", [](Animator& a) {
                    a.SetFloat(kBoxerHitDirection, 1.5f);
                    a.SetFloat(kBoxerReceiveHit, 1.f);
                  },
                  kBoxerReceiveHitState, 0.6f, kBoxerLocomotionState},
        StateCase{"Backflip", [](Animator& a) { a.SetTrigger(kBoxerBackflip); },
                  kBoxerBackflipState, 1.f, kBoxerLocomotionState},
        StateCase{"Fall", [](Animator& a) { a.SetTrigger(kBoxerFall); }, kBoxerFallState, 3.f,
                  kBoxerFallState},
        StateCase{"GetUpFromBack",
                  [](Animator& a) { a.CrossFade(kBoxerGetUpFromBackState, 0.1f); },
                  kBoxerGetUpFromBackState, 1.4f, kBoxerLocomotionState},
        StateCase{"GetUpFromFront",
                  [](Animator& a) { a.CrossFade(kBoxerGetUpFromFrontState, 0.1f); },
                  kBoxerGetUpFromFrontState, 1.4f, kBoxerLocomotionState}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace sj
