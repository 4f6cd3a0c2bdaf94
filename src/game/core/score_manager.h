// The score of the run and the best score ever reached (stored under "BestScore"): points for
// the damage the player's gloves deal, and at a won level a win bonus and an accuracy bonus.
// The player controller reports blows and misses; the level resets the score after a loss; the
// score panel, the screens, the end-of-game reports and the headless score line read it.
#pragma once

#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

// The points one level has brought so far, and the throws they came from.
struct LevelScore {
  int Damage = 0;    // one point per point of damage dealt
  int Win = 0;       // ScoreManager::WIN_BONUS once the level is won
  int Accuracy = 0;  // ScoreManager::AccuracyBonus of the level's throws, once it is won
  int Hits = 0;      // throws that handed their damage over
  int Misses = 0;    // throws that came back still carrying it
  bool Won = false;

  int Total() const { return Damage + Win + Accuracy; }
};

// Rules:
// - Damage counts the moment it is dealt: AddDamage raises the score at once (and the best with
//   it), so the display counts up during play and a lost level's screen shows what was reached.
//   Blows and misses count only while the level is played (always without a level manager): a
//   glove still out when the level is won or lost changes nothing.
// - The level's points and throws start afresh at every level start. A win adds WIN_BONUS and
//   the accuracy bonus to the score before the level manager's other win listeners hear of it
//   (the win screen and the finished-game report read the full score); a loss adds nothing.
//   Either way OnLevelScored tells what the level brought.
// - The score is the run's: it carries from level to level until the level controller sets it
//   back to 0 after a loss.
class ScoreManager : public SingletonComponent<ScoreManager> {
 public:
  static constexpr const char* BEST_SCORE_KEY = "BestScore";
  static constexpr int WIN_BONUS = 100;
  static constexpr int ACCURACY_BONUS = 100;  // when every throw of the level landed

  // The bonus for `hits` of `hits + misses` throws landing: ACCURACY_BONUS times the share that
  // landed, rounded down; 0 without a throw.
  static int AccuracyBonus(int hits, int misses);

  // The base's registration, then Initialize.
  void OnCreated() override;
  // Follows the level manager's start, win and loss (found now or on the first frame).
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnDisabled() override;

  // Replaces every subscriber of OnScoreChange by the best-score updater (a score above the
  // best becomes the best), then loads the stored best score (0 when absent) through
  // SetBestScore, so a stored best above 0 is announced once.
  void Initialize();

  int Score() const { return score; }
  // Announced on every write, changed or not.
  void SetScore(int value);

  int BestScore() const { return bestScore; }
  // Only a value above the best counts: it is kept, stored and announced. Others are ignored.
  void SetBestScore(int value);

  // A blow of the player's: its damage (rounded) joins the level's points and the score, and it
  // counts as a throw that landed. Nothing above 0, nothing counted.
  void AddDamage(float damage);
  // A throw of the player's that came back with its damage still on it.
  void AddMiss();
  const LevelScore& CurrentLevelScore() const { return level; }

  // The level's end as the level manager raises it; public for scenes without one.
  void StartLevel();
  void WinLevel();
  void LoseLevel();

  Event<> OnScoreChange;
  Event<> OnBestScoreChange;
  // At a level's end, after its points are in the score.
  Event<const LevelScore&> OnLevelScored;

 private:
  void Subscribe();
  bool IsCounting() const;

  int score = 0;
  int bestScore = 0;
  LevelScore level;
  Subscription levelStart;
  Subscription levelWin;
  Subscription levelLose;
};

}  // namespace sj
