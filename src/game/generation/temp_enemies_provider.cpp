/*
 * Picks an enemy template for a level. The overload without arguments feeds the level manager's
 * level into the one that takes a level, which turns it into the index of the newest unlocked type
 * and then returns that type or a seeded draw. The tutorial choice is separate and ignores the
 * roster.
 */
#include "game/generation/temp_enemies_provider.h"

#include <algorithm>

#include "game/core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace sj {

namespace {

constexpr std::string_view kLogPrefix = "TempEnemiesProvider: ";

}  // namespace

const ObjectTemplate* TempEnemiesProvider::GetTemplate() { return GetTemplate(CurrentLevel()); }

const ObjectTemplate* TempEnemiesProvider::GetTemplate(int level) {
  // This check has to precede GetUnlockIndex: with an empty roster its clamp would get an upper
  // bound of -1 below the lower bound 0, which std::clamp leaves undefined.
  if (enemiesTemplates.empty()) {
    GetLog().Warning(Concat(kLogPrefix, Name(), " holds no enemy boxer template"));
    return nullptr;
  }
  if (level < 1) {
    GetLog().Warning(Concat(kLogPrefix, "level ", level, " is below 1; using the roster of level ",
                            TUTORIAL_LEVEL));
    level = TUTORIAL_LEVEL;
  }
  const int every = UnlockEvery();
  const int unlockIndex = GetUnlockIndex(level, every);
  // With an unlock every 4 levels and three templates, level 9 gives index 2 and 2 * 4 + 1 = 9, so
  // the third template comes alone; level 10 also gives 2 but draws among all three.
  if (level == unlockIndex * every + 1) return enemiesTemplates[unlockIndex];
  // Seeded by the level so that replaying it meets the same type.
  Random& random = GetRandom();
  random.InitState(level);
  return enemiesTemplates[random.Range(0, unlockIndex + 1)];
}

const ObjectTemplate* TempEnemiesProvider::GetTutorialTemplate(int level,
                                                               int levelPartIndex) const {
  if (level != TUTORIAL_LEVEL || levelPartIndex != 0) return nullptr;
  if (!TutorialBoxer)
    GetLog().Warning(
        Concat(kLogPrefix, Name(), " has no TutorialBoxer; the first part keeps its own enemies"));
  return TutorialBoxer;
}

int TempEnemiesProvider::GetUnlockIndex(int level, int every) const {
  // Zero is handled apart because it would divide by zero.
  const int unlocked = every == 0 ? 0 : (level - 1) / every;
  return std::clamp(unlocked, 0, static_cast<int>(enemiesTemplates.size()) - 1);
}

int TempEnemiesProvider::UnlockEvery() const {
  if (newUnlockEvery >= 0) return newUnlockEvery;
  GetLog().Warning(Concat(kLogPrefix, Name(), ": newUnlockEvery is ", newUnlockEvery,
                          ", below 0; only the first type comes"));
  return 0;
}

int TempEnemiesProvider::CurrentLevel() const {
  if (const LevelManager* manager = LevelManager::Instance(GetScene())) return manager->Level();
  GetLog().Warning(Concat(kLogPrefix, "no LevelManager in the scene; using the roster of level ",
                          TUTORIAL_LEVEL));
  return TUTORIAL_LEVEL;
}

}  // namespace sj
