// LevelSettings: the game's feature settings, which the cohort switches write and the gloves,
// economy, player, generation and cameras read. The level controller carries them and registers
// itself as its scene's settings; lower code finds them with FindLevelSettings.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace sj {

class Joystick;

struct LevelSettings {
  // The level's on-screen joystick, set in the scene: the player listens to it (the scene's first
  // one when empty); the level controller resets it at every win and loss.
  Ref<::sj::Joystick> Joystick;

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

namespace level_settings_detail {
// The scene's settings and the component that carries them (they go together).
struct Registration {
  Ref<Component> owner;
  LevelSettings* settings = nullptr;
};
}  // namespace level_settings_detail

// Makes `settings`, carried by `owner`, the scene's settings unless a living owner holds the place.
inline void RegisterLevelSettings(Component& owner, LevelSettings& settings) {
  auto& slot = owner.GetScene().PerScene<level_settings_detail::Registration>();
  if (slot.owner) return;
  slot.owner = Ref<Component>(&owner);
  slot.settings = &settings;
}

// The scene's settings; null when the scene has no level controller (or it is gone).
inline LevelSettings* FindLevelSettings(Scene& scene) {
  auto& slot = scene.PerScene<level_settings_detail::Registration>();
  return slot.owner ? slot.settings : nullptr;
}

}  // namespace sj
