// The level controller: builds each level from the generator, steps through its arena parts and
// holds the game's feature settings that the cohort switches write. For now it carries the
// settings and IsBossLevel; building and tearing down levels lands with level composition.
#pragma once

#include "game/core/singleton_component.h"

namespace sj {

class LevelController : public SingletonComponent<LevelController> {
 public:
  // Feature settings (written by the feature switches, read where each is used).
  bool UseCrowdLevels = false;
  bool FullCrowdEveryFourLevels = false;
  bool OnePunchToDie = false;
  bool UseNewHaptic = false;
  bool UseBiggerCurves = false;
  bool UseNewGloves = false;
  bool UseCameraFreeze = false;
  bool UseCameraShake = false;
  bool UseShields = false;
  bool UseDashing = false;
  bool UseCheckpoints = false;
  bool UseAccuracy = false;
  bool UseMultipleEnemies = false;
  int PartsPerLevel = 1;
  int NumberOfGeneratedLevelsAtATime = 4;
  int BossLevelEvery = 5;
  bool UseTypedEnemies = false;
  bool UseNewLevels = false;

  // Every BossLevelEvery-th level; with 0 no level is a boss level.
  bool IsBossLevel(int level) const {
    return BossLevelEvery > 0 && level >= 1 && level % BossLevelEvery == 0;
  }
};

}  // namespace sj
