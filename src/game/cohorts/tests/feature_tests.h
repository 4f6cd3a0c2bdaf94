// The cohort tests: one small ABTest per experiment, each switching its features on for its
// cohort and back off when the cohort changes away. Most flip flags of the level settings; some
// also rebuild the levels ahead ("regenerate") so that the change shows at once.
#pragma once

#include <functional>

#include "game/core/level_settings.h"
#include "game/cohorts/ab_test.h"

namespace sj {

// Clears the levels built ahead; then completes the level when it is not being played (back to
// the start screen), otherwise restarts it.
void RegenerateLevels(Scene& scene);

// Sets one flag of the level settings on and off.
void SetLevelFlag(Scene& scene, bool LevelSettings::*flag, bool value, bool regenerate);

// A test that only turns one flag of the level settings on and off, regenerating both ways or not.
template <bool LevelSettings::*Flag, bool Regenerate>
class LevelFlagABTest : public ABTest {
 public:
  void ApplyABTest() override { SetLevelFlag(GetScene(), Flag, true, Regenerate); }
  void DisableABTest() override { SetLevelFlag(GetScene(), Flag, false, Regenerate); }
};

using AccuracyABTest = LevelFlagABTest<&LevelSettings::UseAccuracy, false>;
using BiggerCurvesABTest = LevelFlagABTest<&LevelSettings::UseBiggerCurves, false>;
using CameraFreezeABTest = LevelFlagABTest<&LevelSettings::UseCameraFreeze, false>;
using CameraShakeABTest = LevelFlagABTest<&LevelSettings::UseCameraShake, false>;
using DashingABTest = LevelFlagABTest<&LevelSettings::UseDashing, true>;
using MultipleEnemiesABTest = LevelFlagABTest<&LevelSettings::UseMultipleEnemies, true>;
using NewGlovesABTest = LevelFlagABTest<&LevelSettings::UseNewGloves, false>;
using NewHapticABTest = LevelFlagABTest<&LevelSettings::UseNewHaptic, false>;
using NewLevelsABTest = LevelFlagABTest<&LevelSettings::UseNewLevels, true>;
using ShieldsABTest = LevelFlagABTest<&LevelSettings::UseShields, false>;

// Pacing 30 s / 30 s / an interstitial after every game; back to 30 / 30 / 3.
class AdEveryIslandABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// Fewer adverts: 45 s / 45 s / 5 games; back to 30 / 30 / 3.
class LessAdsABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// The enemies' extended AI (the manager's UseExtendedAIMark).
class BetterAIABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// Checkpoint levels, built one at a time; back to four levels ahead. Regenerates both ways.
class CheckpointsABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// The stretch upgrade that only looks like one (the economy's IsStretchFake).
class CounterStretchABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// Crowd levels, a full crowd every fourth level, the new haptics. Regenerates both ways.
class CrowdEveryFourLevelsABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// Crowd levels and the new haptics. Regenerates both ways.
class CrowdLevelsABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// The second economy's numbers; the upgrade stats are announced again both ways.
class EconomyABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// Typed enemies; regenerates when switched on only (switching off keeps the level as it is).
class EnemyTypesABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// Kept for its cohort; switches nothing.
class IncrementalABTest : public ABTest {};

// Four parts a level, two levels built ahead, a skin every level; back to one part, four ahead,
// a skin every four levels, and the level restarted whatever its state.
class NewProgressionABTest : public ABTest {
 public:
  // The skins manager's levelsPerSkin (set by the scene, which has the skins).
  std::function<void(int)> OnLevelsPerSkin;
  void ApplyABTest() override;
  void DisableABTest() override;
};

// The old controls: no camera shake. Regenerates both ways.
class OldControlABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// One punch kills. Regenerates both ways.
class OnePunchToDieABTest : public ABTest {
 public:
  // Lays the upgrade screen out again (set by the scene).
  std::function<void()> OnRefreshUpgrades;
  void ApplyABTest() override;
  void DisableABTest() override;
};

// The player's fading health bar (on the manager). Regenerates both ways.
class PlayerHealthBarABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

// The perfect punch: its screen switched on and opened with its parent; off and closed.
class PerfectABTest : public ABTest {
 public:
  void ApplyABTest() override;
  void DisableABTest() override;
};

}  // namespace sj
