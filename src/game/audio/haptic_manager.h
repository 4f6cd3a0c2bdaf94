// HapticManager: the one way the game vibrates the phone. Named haptic kinds go to the scene's
// haptics module, unless muted or too close after the previous one (bursts of events give one
// tap per 0.1 s at most). The gloves, coins, crowds, upgrades and checkpoints call it.
#pragma once

#include <limits>
#include <string>

#include "game/core/singleton_component.h"
#include "platform/devices/haptics.h"

namespace sj {

class HapticManager : public SingletonComponent<HapticManager> {
 public:
  // The key the game stores the switch under (1 muted, 0 not).
  static constexpr const char* HAPTICS_MUTED_KEY = "HapticsMuted";

  // Set on the component. With a key, the mute is read from the store when created and every
  // change is written there; without one it lasts until the game closes.
  std::string MutedKey;
  float minTimeBetweenHaptic = 0.1f;

  // The base's registration, the stored mute, then the device's haptics are initialised.
  void OnCreated() override;
  void OnDisabled() override;

  // Plays the kind unless muted or within minTimeBetweenHaptic (game time) of the last one; a
  // dropped request is lost, not delayed. Nothing without a haptics module.
  void Vibrate(HapticKind kind);

  void TriggerSelection() { Vibrate(HapticKind::Selection); }
  void TriggerSuccess() { Vibrate(HapticKind::Success); }
  void TriggerWarning() { Vibrate(HapticKind::Warning); }
  void TriggerFailure() { Vibrate(HapticKind::Failure); }
  void TriggerLightImpact() { Vibrate(HapticKind::LightImpact); }
  void TriggerMediumImpact() { Vibrate(HapticKind::MediumImpact); }
  void TriggerHeavyImpact() { Vibrate(HapticKind::HeavyImpact); }
  // A plain vibration: spaced like Vibrate, but not silenced by Muted.
  void TriggerVibrate();
  // The device's own vibration: neither spaced nor muted.
  void TriggerDefault();

  // Kind-based haptics are off while muted.
  bool Muted() const { return muted; }
  void SetMuted(bool value);
  void Mute() { SetMuted(true); }
  void UnMute() { SetMuted(false); }
  void ToggleMute() { SetMuted(!muted); }
  void Cancel() {}

 private:
  // Whether a request now is far enough from the last one; marks it as the last when it is.
  bool TakeSlot();

  bool muted = false;
  double hapticFeedbackCooldownTimeCheckpoint = std::numeric_limits<float>::lowest();
};

}  // namespace sj
