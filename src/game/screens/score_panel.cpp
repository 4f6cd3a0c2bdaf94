/*
 * Mirrors the score manager's two numbers into two texts. While enabled, a change event from the
 * manager runs UpdateLayout, which reads both current values and either writes them at once or
 * lets CountTo run a tween that calls the setters on the way. The setters store the number shown,
 * and that stored number is where the next count begins.
 */
#include "game/screens/score_panel.h"

#include "game/core/score_manager.h"
#include "platform/animation/tween_factory.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

std::string FormatNumber(const std::string& format, int number) {
  const std::string value = std::to_string(number);
  std::string out;
  for (std::size_t i = 0; i < format.size();) {
    // Near the end of the string compare sees fewer than three characters and cannot match, so a
    // cut-off "{0" is copied as it stands. "Best: {0}" with 12 gives "Best: 12".
    if (format.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

void ScorePanel::SetScore(int value) {
  score = value;
  if (UiText* text = ScoreText.Get()) text->SetText(FormatNumber(ScoreTextFormat, value));
}

void ScorePanel::SetBestScore(int value) {
  bestScore = value;
  if (UiText* text = BestScoreText.Get()) text->SetText(FormatNumber(BestScoreTextFormat, value));
}

void ScorePanel::OnEnabled() {
  PanelBase::OnEnabled();
  if (ScoreManager* scores = ScoreManager::Instance(GetScene())) {
    scoreChanged = scores->OnScoreChange.SubscribeScoped([this] { UpdateLayout(); });
    bestScoreChanged = scores->OnBestScoreChange.SubscribeScoped([this] { UpdateLayout(); });
  }
}

void ScorePanel::OnDisabled() {
  scoreChanged.Reset();
  bestScoreChanged.Reset();
  PanelBase::OnDisabled();
}

// `shown` is the panel's own field, captured by reference, and `set` updates it along with the
// text. If the count to 100 has reached 40 when the score becomes 150, the tween restarts from 40
// to 150 over the full duration.
void ScorePanel::CountTo(Tween& tween, int& shown, int to, void (ScorePanel::*set)(int)) {
  if (tween.IsActive()) {
    // From the number shown now, so a change in the middle of a count carries on from there.
    tween.ChangeValues(float(shown), float(to), ScoreTweenDuration).Restart();
    return;
  }
  // Without auto-kill the finished tween stays active, so later changes take the branch above
  // instead of building a new one.
  tween = TweenInt(*this, [&shown] { return shown; }, [this, set](int v) { (this->*set)(v); }, to,
                   ScoreTweenDuration)
              .SetAutoKill(false)
              .Play();
}

void ScorePanel::UpdateLayout() {
  const ScoreManager* scores = ScoreManager::Instance(GetScene());
  if (!scores) return;
  if (!TweenScore) {
    SetScore(scores->Score());
    SetBestScore(scores->BestScore());
    return;
  }
  CountTo(scoreTweener, score, scores->Score(), &ScorePanel::SetScore);
  CountTo(bestScoreTweener, bestScore, scores->BestScore(), &ScorePanel::SetBestScore);
}

}  // namespace sj
