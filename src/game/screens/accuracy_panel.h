// AccuracyPanel: at a level's end, a counter that runs up to the player's punch accuracy in
// percent, then gives the number a punch. It shows only while the accuracy feature is on.
#pragma once

#include <functional>
#include <utility>

#include "platform/animation/tween.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiText;

class AccuracyPanel : public PanelBase {
 public:
  Ref<UiText> AccuracyText;
  float ScoreTweenDuration = 2.f;
  // The current part's player's shots and misses (set by the scene; none reads as 0 and 0).
  std::function<std::pair<int, int>()> ShotsAndMisses;

  // The number the count-up runs to for `shots` and `misses`: the accuracy in percent with a
  // little noise, and showy numbers for one or two throws.
  static int TargetScore(int shots, int misses, Random& random);

  int Score() const { return score; }

 protected:
  void OnOpen() override;

 private:
  void SetScore(int value);

  int targetScore = 0;
  int score = 0;
  Tween scoreTweener;
  Tween punchTweener;
};

}  // namespace sj
