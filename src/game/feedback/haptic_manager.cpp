/*
 * Forwards haptic requests to the scene's haptics module, looked up on each call. Vibrate and
 * TriggerVibrate share one checkpoint, so either can hold back the other.
 */
#include "game/feedback/haptic_manager.h"

#include "platform/core/scene.h"

namespace sj {

void HapticManager::OnCreated() {
  SingletonComponent<HapticManager>::OnCreated();
  if (HapticsModule* haptics = GetScene().GetModule<HapticsModule>()) haptics->Initialize();
}

void HapticManager::OnDisabled() {
  if (HapticsModule* haptics = GetScene().GetModule<HapticsModule>()) haptics->Release();
}

bool HapticManager::TakeSlot() {
  const double now = GetTime().Now();
  // With a gap of 0.1 s, a request at 5.00 passes, one at 5.06 is dropped and one at 5.12 passes,
  // since a refusal leaves the checkpoint at 5.00.
  if (now - hapticFeedbackCooldownTimeCheckpoint < minTimeBetweenHaptic) return false;
  hapticFeedbackCooldownTimeCheckpoint = now;
  return true;
}

void HapticManager::Vibrate(HapticKind kind) {
  if (Muted) return;
  HapticsModule* haptics = GetScene().GetModule<HapticsModule>();
  // The slot is taken last, so a request without a module does not use up the interval.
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
