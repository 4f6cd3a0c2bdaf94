// WinPanel: the screen of a won level. It shows the level, the score and the best score, holds
// the rule of which wins pay the coin award (paid at the win, shown by the award screen it
// opens), and its continue button completes the level (building the next one) and returns to
// the start screen with an interstitial advert.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiText;

// Rules:
// - The award is decided and paid at the win, inside its commit (LevelManager::OnLevelWinRecord):
//   with ShouldGiveAward or ShouldGiveAwardOnce the economy pays the won level's award, and
//   ShouldGiveAwardOnce is used up. The screen's next opening then opens CoinsAward, which only
//   shows what was paid; an opening without such a win opens no award.
// - Continue writes nothing: the win is already kept; it moves the level on and rebuilds.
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
  void OnInit() override;
  void OnOpen() override;

 private:
  void RecordWin();

  bool awardDue = false;
  Subscription winRecord;
};

// "<localised "level"> <n>": the win and lose screens' level text (" 7" with no language).
std::string LocalizedLevelText(Scene& scene, int level);

}  // namespace sj
