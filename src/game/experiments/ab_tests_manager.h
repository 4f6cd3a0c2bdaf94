// The feature-switch manager: holds the cohort-driven switches that gameplay code reads (the
// enemies' extended AI, the player's fading health bar). The experiments set them; boxers, the
// enemy brain and the player read them through Instance(scene).
#pragma once

#include "game/core/singleton_component.h"

namespace sj {

class ABTestsManager : public SingletonComponent<ABTestsManager> {
 public:
  // Extended enemy AI: smarter enemies, and knock-backs that weaken with the level number.
  bool UseExtendedAIMark = false;
  // The player's health bar stays visible and fades instead of being hidden.
  bool UseFadingPlayerHealthBar = false;
};

}  // namespace sj
