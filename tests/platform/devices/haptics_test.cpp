// Haptics: what a device is asked is recorded in order with the real clock, the kinds keep the
// package's values, and a kind of None never reaches the hardware.
#include "platform/devices/haptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// A scene with the headless haptics device, chosen by the true passed to CreateHapticsDevice. It
// needs no controller, and the records it keeps are what the test reads.
class HapticsTest : public testing::Test {
 protected:
  HapticsTest() {
    scene.GetLog().SetStderr(false);
    haptics = &scene.AddModule<HapticsModule>(scene, CreateHapticsDevice(true, scene.GetLog()));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60);
  }

  Scene scene;
  HapticsModule* haptics = nullptr;
};

TEST_F(HapticsTest, HeadlessRequestsAreRecordedInOrderWithTheRealClock) {
  EXPECT_FALSE(haptics->Device().CanRumble());
  haptics->Initialize();
  // Six frames of 1/60 s put the first effect at 0.1 s. Six more after the slow-down must put the
  // second at 0.2 s; a scaled clock would have moved by only 0.02 s and stamped it 0.12.
  Frames(6);
  scene.GetTime().SetTimeScale(
      0.2f);  // slow motion does not slow the clock haptics are stamped with
  haptics->Play(HapticKind::LightImpact);
  Frames(6);
  haptics->Play(HapticKind::Success);
  haptics->Vibrate();
  haptics->DeviceVibrate();
  haptics->Release();

  const auto& r = haptics->Device().Records();
  // Initialize and Release are recorded like the effects, so the five kinds of call, with Play
  // made twice, give six records.
  ASSERT_EQ(r.size(), 6u);
  const HapticCall calls[] = {HapticCall::Initialize,    HapticCall::Play,
                              HapticCall::Play,          HapticCall::Vibrate,
                              HapticCall::DeviceVibrate, HapticCall::Release};
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].Call, calls[i]) << i;
  EXPECT_EQ(r[1].Kind, HapticKind::LightImpact);
  EXPECT_EQ(r[2].Kind, HapticKind::Success);
  EXPECT_NEAR(r[1].RealTime, 0.1, 1e-6);
  EXPECT_NEAR(r[2].RealTime, 0.2, 1e-6);
  EXPECT_EQ(haptics->Device().CountOf(HapticKind::Success), 1u);
  EXPECT_EQ(haptics->Device().CountOf(HapticCall::Play), 2u);
}

// The numbers are written out so that reordering the enum, or putting a kind in the middle, fails
// here.
TEST(HapticKindTest, KindsKeepThePackageValuesAndNames) {
  struct Case {
    HapticKind Kind;
    int Value;
    const char* Name;
  };
  const Case cases[] = {
      {HapticKind::Selection, 0, "Selection"},     {HapticKind::Success, 1, "Success"},
      {HapticKind::Warning, 2, "Warning"},         {HapticKind::Failure, 3, "Failure"},
      {HapticKind::LightImpact, 4, "LightImpact"}, {HapticKind::MediumImpact, 5, "MediumImpact"},
      {HapticKind::HeavyImpact, 6, "HeavyImpact"}, {HapticKind::None, 7, "None"}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.Kind), c.Value) << c.Name;
    EXPECT_STREQ(HapticKindName(c.Kind), c.Name);
  }
}

TEST(HapticDeviceTest, NoneIsRecordedButNeverPlayed) {
  // Stands in for a device that can be felt: the base class records each request and passes it on
  // to these hooks, which note what would reach the motor.
  struct Hardware : HapticsDevice {
    std::vector<HapticKind> felt;
    int vibrations = 0;
    void OnPlay(HapticKind kind, double) override { felt.push_back(kind); }
    void OnVibrate(double) override { ++vibrations; }
  } device;
  device.Play(HapticKind::None, 0);
  device.Play(HapticKind::HeavyImpact, 0);
  device.Vibrate(0);
  device.DeviceVibrate(0);
  EXPECT_EQ(device.felt, std::vector{HapticKind::HeavyImpact});
  // Vibrate and DeviceVibrate are recorded as different calls but both arrive at OnVibrate, hence
  // two.
  EXPECT_EQ(device.vibrations, 2);
  EXPECT_EQ(device.CountOf(HapticKind::None), 1u);
}

TEST(HapticDeviceTest, TheDesktopDeviceRecordsLikeTheHeadlessOne) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  LogCapture capture(scene.GetLog());
  // The module is built directly instead of being added to the scene, so the loop below calls its
  // render phase itself. The capture already exists at this point and sees what is logged while
  // the device is created.
  HapticsModule haptics(scene, CreateHapticsDevice(false, scene.GetLog()));
  haptics.Initialize();
  haptics.Play(HapticKind::Failure);  // a pattern of three pulses where a controller exists
  for (int i = 0; i < 30; ++i) {
    scene.RunFrame(1.f / 60);
    haptics.OnRenderPhase();
  }
  haptics.Release();
  EXPECT_EQ(haptics.Device().CountOf(HapticKind::Failure), 1u);
  // The three records are Initialize, Play and Release. A pattern counts as the one request that
  // started it, not once per pulse.
  EXPECT_EQ(haptics.Device().Records().size(), 3u);
  EXPECT_TRUE(capture.Contains("Haptics:"));  // it says whether anything can be felt
}

}  // namespace
}  // namespace sj
