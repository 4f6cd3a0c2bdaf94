// The camera rig: live camera by priority, blends, following and framing, and shakes.
#include "platform/render/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/camera_framing.h"
#include "platform/render/camera_impulse_listener.h"
#include "platform/render/camera_impulse_source.h"
#include "platform/render/camera_shake_signal.h"
#include "platform/render/virtual_camera.h"

namespace sj {
namespace {

// Each test builds a small scene, places virtual cameras in it, steps it by fixed frame times and
// checks what the main camera ended up with. Virtual cameras hold the wanted position and lens,
// the brain picks and blends them onto the main camera, and impulses from a source move the view
// on top through the listener. Changes to priorities, enabled flags or targets show only after the
// next run frame, so every check follows one. The last tests need no scene: they feed shake
// profiles to the parser and check the logged lines and the resulting signal.
constexpr float kFrame = 1.f / 60.f;

// Compares component by component, so a failure names the axis that is off. The tolerance applies
// to each axis, not to the distance between the points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Holds a scene whose main camera carries the brain and the impulse listener. The scene owns the
// components; the three raw pointers only borrow them. No virtual camera exists at first, so each
// test adds its own through Virtual and then calls Frames to let the brain pick one.
class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    SceneObject& main = scene.CreateObject("Main Camera");
    camera = &main.AddComponent<Camera>();
    brain = &main.AddComponent<CameraBrain>();
    listener = &main.AddComponent<CameraImpulseListener>();
  }
  // The object starts active, so the new camera competes for the view from the next frame on. A
  // test that wants it to come in later switches it off before the first frame.
  VirtualCamera& Virtual(const char* name, const glm::vec3& position, int priority,
                         float fov = 60.f) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& v = o.AddComponent<VirtualCamera>();
    v.Priority = priority;
    v.Lens.FieldOfView = fov;
    return v;
  }
  // Steps the scene without a real clock, so frame counts turn into exact times: 30 frames at the
  // default step are half a second.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  // Reads the main camera's transform, which is the blended and shaken result, not the position of
  // any one virtual camera.
  glm::vec3 View() const { return camera->GetTransform().Position(); }

  Scene scene;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  CameraImpulseListener* listener = nullptr;
};

TEST_F(CameraRigTest, BlendIsHalfWayAfterHalfTheBlendTime) {
  Virtual("a", {0, 0, 0}, 10, 40.f);
  VirtualCamera& b = Virtual("b", {10, 0, 0}, 20, 80.f);
  // With b off for the first frame, a goes live alone. Switching b on afterwards is then a real
  // change from a to b, which starts a blend.
  b.Object().SetActive(false);
  brain->DefaultBlendTime = 1.f;
  Frames(1);
  ExpectNear(View(), {0, 0, 0});
  EXPECT_EQ(camera->FieldOfView, 40.f);

  b.Object().SetActive(true);
  // The frame that first sees b already advances the blend, so 30 frames of 1/60 s give 0.5 of the
  // one-second blend. The position is then halfway from 0 to 10 and the field of view halfway from
  // 40 to 80.
  Frames(30);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-3f);
  ExpectNear(View(), {5, 0, 0});  // the ease in-out is symmetric
  EXPECT_NEAR(camera->FieldOfView, 60.f, 0.01f);
  Frames(10);
  EXPECT_GT(View().x, 5.f);

  // This makes 61 frames since the switch, one more than the blend needs, so rounding in the
  // summed frame times cannot leave it just short of its end. The field of view must then equal
  // b's value exactly.
  Frames(21);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(View(), {10, 0, 0});
  EXPECT_EQ(camera->FieldOfView, 80.f);
}

TEST_F(CameraRigTest, BlendRunsOnGameTimeUnlessTheBrainIgnoresTheScale) {
  Virtual("a", {0, 0, 0}, 10);
  VirtualCamera& b = Virtual("b", {10, 0, 0}, 20);
  b.SetEnabled(false);
  brain->DefaultBlendTime = 1.f;
  Frames(1);
  scene.GetTime().SetTimeScale(0.2f);
  b.SetEnabled(true);
  // Half a second of real frames at a time scale of 0.2 is 0.1 s of game time, hence a progress of
  // 0.1.
  Frames(30);
  EXPECT_NEAR(brain->BlendProgress(), 0.1f, 1e-3f);

  brain->IgnoreTimeScale = true;
  // Switching the clock in the middle of a blend must keep the progress made so far: 12 unscaled
  // frames add 0.2 s to the earlier 0.1.
  Frames(12);
  EXPECT_NEAR(brain->BlendProgress(), 0.3f, 1e-3f);
}

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTiesGoToTheLatest) {
  VirtualCamera& a = Virtual("a", {0, 0, 0}, 10);
  VirtualCamera& b = Virtual("b", {0, 5, 0}, 5);
  brain->DefaultBlendTime = 0.f;  // cuts
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> changes;
  // Subscribed before the first frame, so the very first activation, which has no camera to come
  // from, is recorded too.
  brain->OnCameraActivated.Subscribe(
      [&](VirtualCamera* from, VirtualCamera* to) { changes.emplace_back(from, to); });
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);

  b.Priority = 20;
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
  ExpectNear(View(), {0, 5, 0});

  b.Priority = 10;  // a tie: b was switched on later
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
  // Off and on again between two frames renews a's place in the order. The brain does not see the
  // gap, only that a is now the latest of the tied cameras.
  a.SetEnabled(false);
  a.SetEnabled(true);  // now a is the latest
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);

  // Three changes for five run frames' worth of edits: the frame where b drops to a tie keeps b
  // live and so must not raise the event again.
  const std::vector<std::pair<VirtualCamera*, VirtualCamera*>> expected{
      {nullptr, &a}, {&a, &b}, {&b, &a}};
  EXPECT_EQ(changes, expected);
}

TEST_F(CameraRigTest, ACloseUpBlendsInOverItsOwnTimeAndBackFromWhereTheViewWas) {
  Virtual("follow", {0, 0, 0}, 10);
  VirtualCamera& closeup = Virtual("closeup", {0, 0, 8}, 100);
  closeup.Object().SetActive(false);
  // A camera's own blend-in time takes the place of the brain's default when that camera comes in.
  // 15 frames are 0.25 s, half of 0.5 s, so the view stands at z = 4 of 8.
  closeup.BlendInTime = 0.5f;
  brain->DefaultBlendTime = 1.f;
  Frames(1);
  closeup.Object().SetActive(true);
  Frames(15);
  ExpectNear(View(), {0, 0, 4});
  // Now 0.75 s have passed, beyond the close-up's 0.5 s but still short of the 1 s default.
  // Arriving at z = 8 shows that the shorter time was used.
  Frames(30);
  ExpectNear(View(), {0, 0, 8});

  // The way back goes to a camera with no blend time of its own, so the one-second default applies
  // and 30 frames cover half of it.
  closeup.Object().SetActive(false);
  Frames(30);  // half of the default blend back
  ExpectNear(View(), {0, 0, 4});
}

TEST_F(CameraRigTest, FollowDampingIsTheSameAtAnyFrameRate) {
  // Builds a whole new scene for each rate, so no damping state carries over from one run to the
  // next. All rates used are even, so framesPerSecond / 2 steps make exactly half a second: 30, 15
  // or 10 frames.
  auto afterHalfASecond = [](int framesPerSecond) {
    Scene s;
    SceneObject& main = s.CreateObject("Main Camera");
    main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>();
    Transform& target = s.CreateObject("target").GetTransform();
    auto& v = s.CreateObject("v").AddComponent<VirtualCamera>();
    v.SetFollow(&target);
    v.FollowOffset = {0, 2, -5};
    v.FollowDamping = glm::vec3(1.f);
    const float dt = 1.f / static_cast<float>(framesPerSecond);
    // Without this frame the camera would be switched on with the target already moved, would
    // start right on it, and there would be no gap to damp.
    s.RunFrame(dt);  // just switched on: it starts on its target
    target.SetPosition({10, 0, 0});
    for (int i = 0; i < framesPerSecond / 2; ++i) s.RunFrame(dt);
    return main.GetTransform().Position();
  };
  // Half of a one-second damping closes 90% of the gap, at any frame rate.
  for (int fps : {60, 30, 20}) {
    // The gap on x is 10 and a tenth of it remains, so x is 9. Damping that took a fixed share per
    // frame would give another x at each rate. On y and z the camera already sits at its offset,
    // so those must not move.
    const glm::vec3 p = afterHalfASecond(fps);
    EXPECT_NEAR(p.x, 9.f, 1e-3f) << fps;
    EXPECT_NEAR(p.y, 2.f, 1e-4f) << fps;
    EXPECT_NEAR(p.z, -5.f, 1e-4f) << fps;
  }
}

TEST_F(CameraRigTest, LookAtTurnsTheCameraToItsTarget) {
  Transform& target = scene.CreateObject("boxer").GetTransform();
  target.SetPosition({0, 0, 10});
  VirtualCamera& v = Virtual("v", {10, 0, 0}, 10);
  v.SetLookAt(&target);
  Frames(1);
  ExpectNear(camera->GetTransform().Forward(), glm::normalize(glm::vec3(-10, 0, 10)));
}

TEST_F(CameraRigTest, FramingPutsTheTargetOnScreenAtTheCameraDistance) {
  Transform& target = scene.CreateObject("pivot").GetTransform();
  target.SetPosition({2, 1, 3});
  VirtualCamera& v = Virtual("follow", {0, 0, 0}, 10);
  // The pitch and yaw make sure framing works along the camera's own axes; with an unturned
  // camera, a mix-up with the world axes would go unnoticed.
  v.GetTransform().SetRotation(EulerDegrees({30, 20, 0}));
  v.SetFollow(&target);
  auto& framing = v.Object().AddComponent<CameraFraming>();
  framing.CameraDistance = 12.f;
  framing.ScreenPosition = {0.5f, 0.4f};
  framing.DeadZone = {0.2f, 0.2f};
  Frames(1);
  const glm::vec3 seen = camera->WorldToViewportPoint(target.Position());
  EXPECT_NEAR(seen.x, 0.5f, 1e-3f);
  EXPECT_NEAR(seen.y, 0.4f, 1e-3f);
  EXPECT_NEAR(seen.z, 12.f, 1e-3f);

  // A small drift inside the dead zone leaves the camera where it is.
  const glm::vec3 before = View();
  // Moving along the camera's right axis shifts the target sideways on screen and leaves its depth
  // at 12, so only the dead zone's width is put to the test.
  target.Translate(camera->GetTransform().Right() * 0.5f);
  Frames(30);
  ExpectNear(View(), before);
  // A larger one moves it, until the target is back on the dead zone's edge.
  target.Translate(camera->GetTransform().Right() * 5.f);
  // Five seconds let the movement settle. The zone is 0.2 wide around 0.5, so its right edge is
  // 0.6; the camera stops there and does not bring the target back to the centre.
  Frames(300);
  EXPECT_NEAR(camera->WorldToViewportPoint(target.Position()).x, 0.6f, 1e-3f);
}

TEST_F(CameraRigTest, AnImpulseShakesTheViewThenComesExactlyToRest) {
  Virtual("v", {0, 1, -5}, 10);
  auto& source = scene.CreateObject("effects").AddComponent<CameraImpulseSource>();
  source.Definition.RawSignal = std::make_shared<CameraShakeSignal>(
      LoadCameraShakeSignal(CameraShakeAssetPath("medium"), scene.GetLog()));
  Frames(1);
  const glm::quat rest = camera->GetTransform().Rotation();
  ExpectNear(View(), {0, 1, -5});

  source.GenerateImpulse();
  float strongest = 0.f;
  // The cast drops the fraction of a frame, so two frames are added: one for that fraction and one
  // to be past the end. A 0.25 s signal would give 15 + 2 = 17 frames.
  const int frames = static_cast<int>(source.Definition.RawSignal->Duration() * 60.f) + 2;
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    strongest = std::max(strongest, glm::length(View() - glm::vec3(0, 1, -5)));
  }
  EXPECT_GT(strongest, 0.02f);
  // Compared exactly on purpose: a shake that added and subtracted its offset from the camera
  // could leave a small drift behind, and this would catch it. The finished impulse must also have
  // left the rig's list.
  EXPECT_EQ(View(), glm::vec3(0, 1, -5));
  EXPECT_EQ(camera->GetTransform().Rotation(), rest);
  EXPECT_TRUE(scene.GetModule<CameraRig>()->Impulses().empty());
}

TEST_F(CameraRigTest, ShakesAreTheSameAtAnyFrameRate) {
  // The frame before the impulse lets the virtual camera go live first. After it, 12 frames of
  // 1/60 s and 6 of 1/30 s both reach 0.2 s, so the offset must depend on elapsed time and not on
  // the number of steps.
  auto offsetAt = [](float dt, int frames) {
    Scene s;
    SceneObject& main = s.CreateObject("Main Camera");
    main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>();
    main.AddComponent<CameraImpulseListener>();
    s.CreateObject("v").AddComponent<VirtualCamera>();
    auto& source = s.CreateObject("source").AddComponent<CameraImpulseSource>();
    source.Definition.RawSignal = std::make_shared<CameraShakeSignal>(
        LoadCameraShakeSignal(CameraShakeAssetPath("heavy"), s.GetLog()));
    s.RunFrame(dt);
    source.GenerateImpulse();
    for (int i = 0; i < frames; ++i) s.RunFrame(dt);
    return main.GetTransform().Position();
  };
  ExpectNear(offsetAt(1.f / 60.f, 12), offsetAt(1.f / 30.f, 6), 1e-4f);
}

TEST_F(CameraRigTest, ReplacingTheRawSignalChangesTheNextShake) {
  Virtual("v", {0, 0, 0}, 10);
  auto& source = scene.CreateObject("effects").AddComponent<CameraImpulseSource>();
  // Swaps the signal on the same source, fires once and returns the largest offset in the next
  // second. The virtual camera rests at the origin, so the length of the view position is the
  // shake itself.
  auto peak = [&](const char* profile) {
    source.Definition.RawSignal = std::make_shared<CameraShakeSignal>(
        LoadCameraShakeSignal(CameraShakeAssetPath(profile), scene.GetLog()));
    source.GenerateImpulse();
    float strongest = 0.f;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      strongest = std::max(strongest, glm::length(View()));
    }
    return strongest;
  };
  const float light = peak("light");
  const float medium = peak("medium");
  const float heavy = peak("heavy");
  EXPECT_GT(light, 0.f);
  EXPECT_LT(light, medium);
  EXPECT_LT(medium, heavy);
}

TEST_F(CameraRigTest, BadShakeDataIsReportedWithFileAndField) {
  LogCapture capture(scene.GetLog());
  // Three faults in one text, to show that the parser goes on after the first. The wave with
  // frequency 0 is dropped, while the log still counts waves as they stand in the file, so the
  // second is reported as X[1] but ends up at index 0.
  const CameraShakeSignal signal = ParseCameraShakeSignal(
      R"({"Decay": -1, "Position": {"X": [{"Frequency": 0, "Amplitude": 1},
                                          {"Frequency": 12, "Amplitude": "big"}]}})",
      "camera/shake_test.json", scene.GetLog());
  EXPECT_TRUE(capture.Contains("camera/shake_test.json: Decay: "));
  EXPECT_TRUE(capture.Contains("camera/shake_test.json: Position.X[0].Frequency: "));
  EXPECT_TRUE(capture.Contains("camera/shake_test.json: Position.X[1].Amplitude: "));
  EXPECT_EQ(signal.Decay, CameraShakeSignal{}.Decay);
  ASSERT_EQ(signal.Position[0].size(), 1u);  // the wave with a bad amplitude keeps its default
  EXPECT_EQ(signal.Position[0][0].Amplitude, 0.f);

  capture.Clear();
  const CameraShakeSignal missing =
      LoadCameraShakeSignal("/nonexistent/shake.json", scene.GetLog());
  EXPECT_TRUE(capture.Contains("/nonexistent/shake.json"));
  EXPECT_TRUE(missing.Position[0].empty());
}

TEST(CameraShakeLoadTest, TheShippedProfilesLoadWithoutALine) {
  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  // Index 1 is the vertical axis, which each profile must use. The message after the last check
  // calls front() only if the check fails, and then there is at least one line.
  for (const char* profile : {"light", "medium", "heavy"}) {
    const CameraShakeSignal signal = LoadCameraShakeSignal(CameraShakeAssetPath(profile), log);
    EXPECT_FALSE(signal.Position[1].empty()) << profile;
    EXPECT_GT(signal.Duration(), 0.1f) << profile;
  }
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

// One row of bad input and the log text it must cause. Line is searched for as a substring, so a
// row may stop before the end of the message. Name becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
struct BadShake {
  const char* Name;
  const char* Json;
  const char* Line;  // after "camera/shake_bad.json: "
};

class CameraShakeBadDataTest : public ::testing::TestWithParam<BadShake> {};

TEST_P(CameraShakeBadDataTest, NamesTheFieldAndKeepsTheShakeSane) {
  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  const CameraShakeSignal signal =
      ParseCameraShakeSignal(GetParam().Json, "camera/shake_bad.json", log);
  EXPECT_TRUE(capture.Contains(std::string("camera/shake_bad.json: ") + GetParam().Line))
      << (capture.Lines().empty() ? "no line" : capture.Lines().front());
  // Whatever the file held, the shake stays short and every sample is a number.
  EXPECT_LE(signal.Duration(), 30.f);
  for (float t : {0.f, 0.05f, 0.2f, 1.f}) {
    glm::vec3 position;
    glm::vec3 rotation;
    signal.Sample(t, 1.f, 7u, position, rotation);
    EXPECT_TRUE(std::isfinite(glm::length(position)) && std::isfinite(glm::length(rotation)));
    // An amplitude is at most 10, an axis takes at most 32 waves and there are three axes, which
    // bounds the offset by 960. The finite check on the length covers all components, since one
    // NaN or infinity spreads to it.
    EXPECT_LE(glm::length(position), 10.f * 32.f * 3.f);
  }
}

// 1e39 fits a double but not a float, so only that field falls back to its default. 1e309 does not
// even fit a double, so the text cannot be read as a whole and the shake gets no waves.
INSTANTIATE_TEST_SUITE_P(
    Fields, CameraShakeBadDataTest,
    ::testing::Values(
        BadShake{"WrongType", R"({"Attack": "slow"})",
                 "Attack: expected a number in 0..10, got \"slow\"; using the default 0"},
        BadShake{"HugeSustain", R"({"Attack": 3e38, "Sustain": 3e38})",
                 "Sustain: expected a number in 0..10, got 3e38; using the default 0.1"},
        BadShake{"BeyondAFloat", R"({"Decay": 1e39})",
                 "Decay: expected a number in 0..10, got 1e39; using the default 0.3"},
        BadShake{"BeyondADouble", R"({"Sustain": 0.1, "Decay": 1e309})",
                 "Decay: 1e309 is too large a number to read; the shake has no waves"},
        BadShake{"HugeAmplitude",
                 R"({"Position": {"X": [{"Frequency": 10, "Amplitude": 3e38}]}})",
                 "Position.X[0].Amplitude: expected a number in -10..10, got 3e38; using the "
                 "default 0"},
        BadShake{"HugeTurn", R"({"Rotation": {"Z": [{"Frequency": 10, "Amplitude": 720}]}})",
                 "Rotation.Z[0].Amplitude: expected a number in -90..90, got 720"},
        BadShake{"NoFrequency", R"({"Position": {"Y": [{"Amplitude": 0.1}]}})",
                 "Position.Y[0].Frequency: missing (expected a number in 0.01..500); wave left out"},
        BadShake{"TinyFrequency", R"({"Position": {"Y": [{"Frequency": 1e-30}]}})",
                 "Position.Y[0].Frequency: expected a number in 0.01..500, got 1e-30"},
        BadShake{"NotAList", R"({"Position": {"X": 5}})",
                 "Position.X: expected a list of 0..32 entries, got 5; no waves on that axis"},
        BadShake{"NotAGroup", R"({"Rotation": [1]})",
                 "Rotation: expected an object, got a list; no waves in that group"},
        BadShake{"UnknownKey", R"({"Sustian": 0.2})",
                 "Sustian: unknown field (did you mean Sustain?)"},
        BadShake{"UnknownAxis", R"({"Position": {"W": []}})", "Position.W: unknown field"},
        BadShake{"NotJson", R"({"Attack": )", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CameraShakeLoadTest, TooManyWavesOnAnAxisAreRefused) {
  std::string waves;
  // 33 valid waves, one above the limit. The whole axis is refused and stays empty; the list is
  // not cut down to its first 32.
  for (int i = 0; i < 33; ++i) waves += std::string(i ? "," : "") + R"({"Frequency": 10})";
  Log log;
  log.SetStderr(false);
  LogCapture capture(log);
  const CameraShakeSignal signal =
      ParseCameraShakeSignal(R"({"Position": {"X": [)" + waves + "]}}", "shake.json", log);
  EXPECT_TRUE(signal.Position[0].empty());
  EXPECT_TRUE(capture.Contains("shake.json: Position.X: expected a list of 0..32 entries, got 33"));
}

}  // namespace
}  // namespace sj
