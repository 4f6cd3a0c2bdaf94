// ScorePanel: the run's score and the best score, counting up to each new value (or jumping to
// it with TweenScore off). It follows the score manager while enabled.
#pragma once

#include <string>

#include "platform/animation/tween.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiText;

class ScorePanel : public PanelBase {
 public:
  Ref<UiText> ScoreText;
  std::string ScoreTextFormat = "{0}";
  Ref<UiText> BestScoreText;
  std::string BestScoreTextFormat = "Best: {0}";
  bool TweenScore = true;
  float ScoreTweenDuration = 0.3f;

  int Score() const { return score; }
  void SetScore(int value);
  int BestScore() const { return bestScore; }
  void SetBestScore(int value);

  void UpdateLayout();

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  void OnOpen() override { UpdateLayout(); }

 private:
  void CountTo(Tween& tween, int& shown, int to, void (ScorePanel::*set)(int));

  int score = 0;
  int bestScore = 0;
  Tween scoreTweener;
  Tween bestScoreTweener;
  Subscription scoreChanged;
  Subscription bestScoreChanged;
};

// `format` with every "{0}" replaced by the number.
std::string FormatNumber(const std::string& format, int number);

}  // namespace sj
