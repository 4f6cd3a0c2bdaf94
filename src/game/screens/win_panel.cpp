#include "game/screens/win_panel.h"

#include <string>
#include <utility>

#include "game/core/level_manager.h"
#include "game/core/progress_checkpoint.h"
#include "game/core/score_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/localization/localization_manager.h"
#include "game/screens/start_panel.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

std::string LocalizedLevelText(Scene& scene, int level) {
  return LocalizedText(scene, "level") + " " + std::to_string(level);
}

void WinPanel::OnInit() {
  if (LevelManager* levels = LevelManager::Instance(GetScene()))
    winRecord = levels->OnLevelWinRecord.SubscribeScoped([this] { RecordWin(); });
}

void WinPanel::RecordWin() {
  awardDue = ShouldGiveAward || ShouldGiveAwardOnce;
  ShouldGiveAwardOnce = false;
  if (!awardDue) return;
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene()))
    economy->PayLevelAward();
}

void WinPanel::OnOpen() {
  if (std::exchange(awardDue, false))
    if (PanelBase* award = CoinsAward.Get()) award->Open();
  UpdateLayout();
}

void WinPanel::UpdateLayout() {
  Scene& scene = GetScene();
  const LevelManager* levels = LevelManager::Instance(scene);
  const ScoreManager* score = ScoreManager::Instance(scene);
  if (UiText* text = LevelText.Get()) ApplyLocalizedFont(*text);
  // Without a level manager the text shows level 0.
  if (UiText* text = LevelText.Get()) text->SetText(LocalizedLevelText(scene, levels ? levels->Level() : 0));
  if (UiText* text = ScoreText.Get()) text->SetText(std::to_string(score ? score->Score() : 0));
  if (UiText* text = BestScoreText.Get()) text->SetText(std::to_string(score ? score->BestScore() : 0));
}

// The start screen's opening closes this one (a screen setting), so nothing closes it here.
void WinPanel::OnCloseClick() {
  Scene& scene = GetScene();
  ReachProgressCheckpoint(scene, checkpoint::ContinueStart);
  if (LevelManager* levels = LevelManager::Instance(scene)) levels->CompleteLevel();
  PanelRegistry::Of(scene).Open<StartPanel>();
  PublisherSdk::ShowInterstitialAdvert(scene);
}

}  // namespace sj
