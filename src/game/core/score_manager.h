// The score of the run and the best score ever reached (stored under "BestScore"). The level
// resets the score after a loss; the score panel, the screens and the end-of-game reports read
// both.
#pragma once

#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

class ScoreManager : public SingletonComponent<ScoreManager> {
 public:
  static constexpr const char* BEST_SCORE_KEY = "BestScore";

  // The base's registration, then Initialize.
  void OnCreated() override;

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

  Event<> OnScoreChange;
  Event<> OnBestScoreChange;

 private:
  int score = 0;
  int bestScore = 0;
};

}  // namespace sj
