// HapticManager: the one way the game vibrates the phone. Named haptic kinds go to the scene's
// haptics module, unless muted or too close after the previous one (bursts of events give one
// tap per 0.1 s at most). The gloves, coins, crowds and checkpoints call Vibrate.
#pragma once

#include <limits>

#include "game/core/singleton_component.h"
#include "platform/devices/haptics.h"

namespace sj {

class HapticManager : public SingletonComponent<HapticManager> {
 public:
  bool Muted = false;
  float minTimeBetweenHaptic = 0.1f;

  // Plays the kind unless muted or within minTimeBetweenHaptic (game time) of the last one; a
  // dropped request is lost, not delayed. Nothing without a haptics module.
  void Vibrate(HapticKind kind);

 private:
  double hapticFeedbackCooldownTimeCheckpoint = std::numeric_limits<float>::lowest();
};

}  // namespace sj
