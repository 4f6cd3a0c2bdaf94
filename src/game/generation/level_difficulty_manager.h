// LevelDifficultyManager: five tiers of enemy boxer templates, one picked at random by an arena
// part's place in its level, and the player's running win rate (stored as "WinRateTrail") that the
// enemy brain and its rest action read. The level part's enemy replacement asks it for replacement
// templates.
#pragma once

#include <string_view>
#include <vector>

#include "game/core/singleton_component.h"
#include "game/economy/stored_value.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class LevelManager;
struct ObjectTemplate;

// Rules:
// - The win rate lives in the store only (nothing cached): 0 until the first result, then each win
//   moves it WIN_RATE_STEP of the way to 1 and each loss the same share of the way to 0. Every move
//   is committed at once, so a result survives the game being killed. A stored value outside 0..1
//   (a hand-edited file) reads clamped into it, and is reported once at creation.
// - Only the registered manager follows wins and losses; a stray second one never moves the rate
//   twice for one result. It listens from its creation to its destruction, when the scene has a
//   level manager then.
// - A tier pick draws once from the scene's shared generator; an empty tier draws nothing and gives
//   null with a log line naming the tier, as does a level number below 1 (which can never be a boss
//   level).
class LevelDifficultyManager : public SingletonComponent<LevelDifficultyManager> {
 public:
  static constexpr const char* WIN_RATE_TRAIL_KEY = "WinRateTrail";
  // The share of the remaining way toward 1 (a win) or 0 (a loss) that one result moves.
  static constexpr float WIN_RATE_STEP = 0.18f;

  // Set on the component: the enemy boxer templates of each tier (null entries are given out as
  // they stand and make the replacement keep the part's own enemies).
  std::vector<const ObjectTemplate*> SuperEasyBoxerTemplates;
  std::vector<const ObjectTemplate*> EasyBoxerTemplates;
  std::vector<const ObjectTemplate*> MediumBoxerTemplates;
  std::vector<const ObjectTemplate*> HardBoxerTemplates;
  std::vector<const ObjectTemplate*> BossBoxerTemplates;

  // The base's registration, then the win and loss handlers.
  void OnCreated() override;
  void OnDestroyed() override;

  // The player's running win rate in 0..1; 0 when never stored.
  float WinRate() const;

  // A template for the part at `islandProgress` (its index in the level) of level `level`: 0 or
  // less super easy, 1 easy, 2 medium, 3 hard (boss on the level controller's boss levels), 4 or
  // more medium. Null when the tier is empty.
  const ObjectTemplate* GetRandomEnemyBasedOnProgress(int islandProgress, int level);

  // A random template of one tier; null when the tier is empty.
  const ObjectTemplate* GetSuperEasyBoxerTemplate();
  const ObjectTemplate* GetEasyBoxerTemplate();
  const ObjectTemplate* GetMediumBoxerTemplate();
  const ObjectTemplate* GetHardBoxerTemplate();
  const ObjectTemplate* GetBossBoxerTemplate();

 private:
  StoredFloat winRateTrail() const;
  void MoveWinRateToward(float outcome);
  bool IsBossLevel(int level) const;
  const ObjectTemplate* GetRandomEnemy(const std::vector<const ObjectTemplate*>& enemies,
                                       std::string_view tierName);

  void OnLevelWin();
  void OnLevelLose();

  void ReportUnusableWinRate() const;

  Subscription winSubscription;
  Subscription loseSubscription;
};

}  // namespace sj
