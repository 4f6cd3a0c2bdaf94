/*
 * Picks a target number at each opening and rolls the shown score from 0 up to it. The punch tween
 * is delayed by the length of the count, so it lands as the number stops, and the count tween
 * writes each step through SetScore.
 */
#include "game/screens/accuracy_panel.h"

#include <algorithm>
#include <string>

#include "game/core/level_settings.h"
#include "platform/animation/tween_factory.h"
#include "platform/core/random.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

int AccuracyPanel::TargetScore(int shots, int misses, Random& random) {
  // Integer division drops the fraction: 2 shots and 1 miss give 200 / 3 = 66. No throws at all
  // give 0 instead of a division by zero.
  const int accuracy = shots + misses > 0 ? shots * 100 / (shots + misses) : 0;
  // A miss weighs double, so a single miss gives 2, the same as two shots.
  const int throws = shots + 2 * misses;
  if (throws == 1) return 600;
  if (throws == 2) return 400 + random.Range(0, 200);
  if (accuracy == 3) return 100 + random.Range(0, 200);
  // The noise never shows a negative percentage (no throw at all would otherwise read "-12%").
  return std::max(0, accuracy + random.Range(-25, 25));
}

void AccuracyPanel::SetScore(int value) {
  score = value;
  if (UiText* text = AccuracyText.Get()) text->SetText(std::to_string(score) + "%");
}

void AccuracyPanel::OnOpen() {
  const LevelSettings* settings = FindLevelSettings(GetScene());
  if (!settings || !settings->UseAccuracy) {
    Close();
    return;
  }
  SetScore(0);
  if (UiText* text = AccuracyText.Get()) {
    punchTweener.Kill(true);
    punchTweener = TweenPunchScale(text->GetTransform(), glm::vec3(0.5f), 1.f, 5, 1.f)
                       .SetDelay(ScoreTweenDuration)
                       .Play();
  }
  const auto [shots, misses] = ShotsAndMisses ? ShotsAndMisses() : std::pair<int, int>{0, 0};
  targetScore = TargetScore(shots, misses, GetRandom());
  // With auto-kill off a finished count stays active, so a later opening re-targets it instead of
  // building another.
  if (scoreTweener.IsActive()) {
    scoreTweener.ChangeValues(float(score), float(targetScore), ScoreTweenDuration).Restart();
  } else {
    scoreTweener = TweenInt(*this, [this] { return score; }, [this](int v) { SetScore(v); },
                            targetScore, ScoreTweenDuration)
                       .SetAutoKill(false)
                       .Play();
  }
}

}  // namespace sj
