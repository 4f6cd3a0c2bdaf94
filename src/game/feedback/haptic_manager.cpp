#include "game/feedback/haptic_manager.h"

#include "platform/core/scene.h"

namespace sj {

void HapticManager::Vibrate(HapticKind kind) {
  if (Muted) return;
  const double now = GetTime().Now();
  if (now - hapticFeedbackCooldownTimeCheckpoint < minTimeBetweenHaptic) return;
  HapticsModule* haptics = GetScene().GetModule<HapticsModule>();
  if (!haptics) return;
  haptics->Play(kind);
  hapticFeedbackCooldownTimeCheckpoint = now;
}

}  // namespace sj
