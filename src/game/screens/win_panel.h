// WinPanel: the screen of a won level. It shows the level, the score and the best score, may
// open the coin award, and its continue button completes the level (building the next one) and
// returns to the start screen with an interstitial advert.
#pragma once

#include <string>

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiText;

class WinPanel : public PanelBase {
 public:
  Ref<UiText> LevelText;
  Ref<UiText> ScoreText;
  Ref<UiText> BestScoreText;
  // Every win screen opens the coin award; set by the validated feature switches, never cleared.
  bool ShouldGiveAward = false;
  // The next win screen opens the coin award; set when a bonus level ends, cleared once used.
  bool ShouldGiveAwardOnce = false;
  // The coin award these open (game/coins/), set where the coin screens are built.
  Ref<PanelBase> CoinsAward;

  // The continue button.
  void OnCloseClick();
  // LevelText = "<localised level> <n>", ScoreText = score, BestScoreText = best score.
  void UpdateLayout();

 protected:
  void OnOpen() override;
};

// "<localised "level"> <n>": the win and lose screens' level text (" 7" with no language).
std::string LocalizedLevelText(Scene& scene, int level);

}  // namespace sj
