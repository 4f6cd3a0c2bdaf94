// TempEnemiesProvider: the typed enemy roster used when typed enemies are switched on. Enemy types
// unlock one after another as the level number grows, a newly unlocked type fights alone on its
// first level, and the tutorial boxer is the enemy of the very first part of the game. The level
// part's enemy replacement reads it through the part's typedEnemiesProvider.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace sj {

struct ObjectTemplate;

// Rules:
// - Type u (0-based) unlocks on level u * newUnlockEvery + 1 and fights alone there; on every other
//   level the type is drawn from those unlocked so far. With newUnlockEvery 0 (or below, reported)
//   only type 0 ever comes.
// - The draw seeds the scene's shared generator with the level number, so a level replayed meets
//   the same type; the generator goes on from that seed afterwards.
// - No template, no level manager, or a level below 1 give a safe answer with a log line: null for
//   an empty roster, the roster of level 1 otherwise.
class TempEnemiesProvider : public Component {
 public:
  // The level whose first part is the tutorial fight.
  static constexpr int TUTORIAL_LEVEL = 1;

  // Set on the component.
  std::vector<const ObjectTemplate*> enemiesTemplates;  // in unlock order
  std::int32_t newUnlockEvery = 4;                      // levels between unlocks
  const ObjectTemplate* TutorialBoxer = nullptr;        // the enemy of part 0 of level 1

  // A typed template for the level being played (the level manager's level), which is also the
  // level counted while levels ahead of it are generated.
  const ObjectTemplate* GetTemplate();
  // A typed template for `level`: what a level generated ahead of the one being played needs, so
  // that its own first level shows a new type alone.
  const ObjectTemplate* GetTemplate(int level);

  // The tutorial boxer when (level, levelPartIndex) is the very first part of the game, else null:
  // the replacement there is forced, whatever the typed switch says.
  const ObjectTemplate* GetTutorialTemplate(int level, int levelPartIndex) const;

 private:
  // The highest unlocked type on `level` with an unlock every `every` levels, within the roster.
  int GetUnlockIndex(int level, int every) const;
  int UnlockEvery() const;
  int CurrentLevel() const;
};

}  // namespace sj
