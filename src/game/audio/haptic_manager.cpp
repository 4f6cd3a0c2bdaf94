/*
 * Passes vibration requests on to the scene's haptics module after checking the mute switch and a
 * minimum gap in game time. Creation loads the mute and initialises the module; disabling releases
 * it.
 */
#include "game/audio/haptic_manager.h"

#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {

void HapticManager::OnCreated() {
  SingletonComponent<HapticManager>::OnCreated();
  if (!MutedKey.empty()) muted = GetScene().Prefs().GetInt(MutedKey, 0) == 1;
  if (HapticsModule* haptics = GetScene().GetModule<HapticsModule>()) haptics->Initialize();
}

void HapticManager::OnDisabled() {
  if (HapticsModule* haptics = GetScene().GetModule<HapticsModule>()) haptics->Release();
}

void HapticManager::SetMuted(bool value) {
  muted = value;
  if (!MutedKey.empty()) GetScene().Prefs().SetInt(MutedKey, value ? 1 : 0);
}

bool HapticManager::TakeSlot() {
  const double now = GetTime().Now();
  // With a gap of 0.1, a request at 5.05 after one at 5.00 is dropped and leaves the checkpoint
  // alone, so one at 5.12 passes.
  if (now - hapticFeedbackCooldownTimeCheckpoint < minTimeBetweenHaptic) return false;
  hapticFeedbackCooldownTimeCheckpoint = now;
  return true;
}

void HapticManager::Vibrate(HapticKind kind) {
  if (muted) return;
  HapticsModule* haptics = GetScene().GetModule<HapticsModule>();
  // TakeSlot comes last because it records the time: a request without a module must not use up
  // the gap.
  if (!haptics || !TakeSlot()) return;
  haptics->Play(kind);
}

void HapticManager::TriggerVibrate() {
  HapticsModule* haptics = GetScene().GetModule<HapticsModule>();
  if (!haptics || !TakeSlot()) return;
  haptics->Vibrate();
}

void HapticManager::TriggerDefault() {
  if (HapticsModule* haptics = GetScene().GetModule<HapticsModule>()) haptics->DeviceVibrate();
}

}  // namespace sj
