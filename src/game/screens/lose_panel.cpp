#include "game/screens/lose_panel.h"

#include <string>

#include "game/core/level_manager.h"
#include "game/localization/localization_manager.h"
#include "game/core/score_manager.h"
#include "game/screens/playing_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void LosePanel::OnOpen() {
  UpdateLayout();
  if (UiImage* fill = ReviveFill.Get())
    fill->SetFillAmount(PublisherSdk::IsRewardedAdvertAvailable(GetScene()) ? 1.f : 0.f);
  ShowReviveButton();  // without a video the button never shows, not even for a frame
}

void LosePanel::UpdateLayout() {
  Scene& scene = GetScene();
  const LevelManager* levels = LevelManager::Instance(scene);
  const ScoreManager* score = ScoreManager::Instance(scene);
  if (UiText* text = LevelText.Get()) ApplyLocalizedFont(*text);
  if (UiText* text = LevelText.Get()) text->SetText(LocalizedLevelText(scene, levels ? levels->Level() : 0));
  if (UiImage* fill = ProgressFill.Get()) fill->SetFillAmount(1.f);
  if (UiText* text = ScoreText.Get()) text->SetText(std::to_string(score ? score->Score() : 0));
  if (UiText* text = BestScoreText.Get()) {
    const std::string pattern = LocalizedText(scene, "best_score");
    ApplyLocalizedFont(*text);
    text->SetText(FormatText(pattern.empty() ? "Best: {0}" : pattern,
                             {std::to_string(score ? score->BestScore() : 0)}));
  }
}

// Real time: the offer lasts five seconds also while the game runs in slow motion.
void LosePanel::ProcessReviveFill() {
  UiImage* fill = ReviveFill.Get();
  if (!fill) return;
  fill->SetFillAmount(fill->FillAmount() - GetTime().UnscaledDeltaTime() / REVIVE_SECONDS);
  ShowReviveButton();
}

void LosePanel::ShowReviveButton() {
  const UiImage* fill = ReviveFill.Get();
  SceneObject* button = ReviveButton.Get();
  if (!button) return;
  const bool offered = fill && fill->FillAmount() > 0.f;
  if (button->ActiveSelf() != offered) button->SetActive(offered);
}

void LosePanel::OnReviveClick() {
  UiImage* fill = ReviveFill.Get();
  if (fill && fill->FillAmount() <= 0.f) return;  // the offer is over; a late press does nothing
  if (fill) fill->SetFillAmount(0.f);
  Ref<LosePanel> self(this);
  PublisherSdk::ShowRewardedAdvert(GetScene(), [self](bool watched) {
    if (LosePanel* panel = self.Get()) panel->OnRewardedVideoDone(watched);
  });
}

void LosePanel::OnRewardedVideoDone(bool watched) {
  if (!watched || !IsOpen()) return;
  if (RevivePlayer) RevivePlayer();
  PanelRegistry::Of(GetScene()).Open<PlayingPanel>();
  Close();
}

void LosePanel::OnCloseClick() {
  Scene& scene = GetScene();
  if (LevelManager* levels = LevelManager::Instance(scene)) levels->CompleteLevel();
  PanelRegistry::Of(scene).Open<StartPanel>();
  PublisherSdk::ShowInterstitialAdvert(scene);
}

}  // namespace sj
