// HapticManager: the one way the game vibrates the phone. Named haptic kinds go to the scene's
// haptics module, unless muted or too close after the previous one (bursts of events give one
// tap per 0.1 s at most). The gloves, coins, crowds, upgrades and checkpoints call it.
#pragma once

#include <limits>

#include "game/core/singleton_component.h"
#include "platform/devices/haptics.h"

namespace sj {

class HapticManager : public SingletonComponent<HapticManager> {
 public:
  // Kind-based haptics are off while muted; lasts until the game closes (not stored).
  bool Muted = false;
  float minTimeBetweenHaptic = 0.1f;

  // The base's registration, then the device's haptics are initialised.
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

  void Mute() { Muted = true; }
  void UnMute() { Muted = false; }
  void ToggleMute() { Muted = !Muted; }
  void Cancel() {}

 private:
  // Whether a request now is far enough from the last one; marks it as the last when it is.
  bool TakeSlot();

  double hapticFeedbackCooldownTimeCheckpoint = std::numeric_limits<float>::lowest();
};

}  // namespace sj
