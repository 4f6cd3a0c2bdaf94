// The haptic manager: one haptic per spacing however many are asked for, mute that silences
// kinds but not the plain vibrations, and clip events that vibrate.
#include "game/audio/haptic_manager.h"

#include <gtest/gtest.h>

#include "game/audio/animation_haptic_behaviour.h"
#include "platform/core/scene.h"
#include "platform/devices/haptics.h"

namespace sj {
namespace {

class HapticManagerTest : public testing::Test {
 protected:
  HapticManagerTest() {
    haptics = &scene.AddModule<HapticsModule>(scene, CreateHapticsDevice(true, scene.GetLog()));
    manager = &scene.CreateObject("Haptic Manager").AddComponent<HapticManager>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60);
  }
  std::size_t Plays() const { return haptics->Device().CountOf(HapticCall::Play); }

  Scene scene;
  HapticsModule* haptics = nullptr;
  HapticManager* manager = nullptr;
};

TEST_F(HapticManagerTest, TwentyRequestsInOneFrameGiveOneHaptic) {
  for (int i = 0; i < 20; ++i) manager->TriggerLightImpact();  // the first always plays
  EXPECT_EQ(Plays(), 1u);
  Frames(3);  // 0.05 s later: still inside the spacing, the request is lost
  manager->TriggerHeavyImpact();
  EXPECT_EQ(Plays(), 1u);
  Frames(4);
  manager->TriggerHeavyImpact();
  EXPECT_EQ(Plays(), 2u);
  EXPECT_EQ(haptics->Device().CountOf(HapticKind::HeavyImpact), 1u);
  EXPECT_EQ(haptics->Device().CountOf(HapticCall::Initialize), 1u);
}

TEST_F(HapticManagerTest, MuteSilencesKindsButNotThePlainVibrations) {
  manager->Mute();
  manager->TriggerSuccess();
  EXPECT_EQ(Plays(), 0u);
  manager->TriggerVibrate();
  manager->TriggerDefault();
  EXPECT_EQ(haptics->Device().CountOf(HapticCall::Vibrate), 1u);
  EXPECT_EQ(haptics->Device().CountOf(HapticCall::DeviceVibrate), 1u);
  manager->ToggleMute();
  Frames(7);
  manager->TriggerSuccess();
  EXPECT_EQ(Plays(), 1u);
}

TEST_F(HapticManagerTest, ClipEventsGoToTheirTriggers) {
  auto& forwarder = scene.CreateObject("Animated").AddComponent<AnimationHapticBehaviour>();
  EXPECT_TRUE(forwarder.OnAnimationEvent("TriggerMediumHaptic", {}));
  EXPECT_FALSE(forwarder.OnAnimationEvent("Footstep", {}));
  EXPECT_EQ(haptics->Device().CountOf(HapticKind::MediumImpact), 1u);
}

}  // namespace
}  // namespace sj
