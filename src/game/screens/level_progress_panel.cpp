#include "game/screens/level_progress_panel.h"

#include "game/core/level_manager.h"
#include "game/screens/progress_slider.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

void LevelProgressPanel::OnCreated() {
  PanelBase::OnCreated();
  const bool fill = progressSliderType == ProgressSliderType::Fill;
  if (StageProgressSlider* stage = stageProgressSlider.Get()) stage->Object().SetActive(!fill);
  if (FillProgressSlider* slider = fillProgressSlider.Get()) slider->Object().SetActive(fill);
}

float LevelProgressPanel::Fill() const {
  if (progressSliderType == ProgressSliderType::Fill)
    return fillProgressSlider ? fillProgressSlider->Fill() : 0.f;
  return stageProgressSlider ? stageProgressSlider->Fill() : 0.f;
}

void LevelProgressPanel::SetFill(float value) {
  if (progressSliderType == ProgressSliderType::Fill) {
    if (FillProgressSlider* slider = fillProgressSlider.Get()) slider->SetFill(value);
  } else if (StageProgressSlider* stage = stageProgressSlider.Get()) {
    stage->SetFill(value);
  }
}

void LevelProgressPanel::FillFromLevelManager() {
  if (const LevelManager* levels = LevelManager::Instance(GetScene())) SetFill(levels->Progress());
}

void LevelProgressPanel::OnEnabled() {
  FillFromLevelManager();
  if (LevelManager* levels = LevelManager::Instance(GetScene())) {
    progressChanged = levels->OnProgressChange.SubscribeScoped([this] { FillFromLevelManager(); });
    levelChanged = levels->OnLevelChange.SubscribeScoped([this] { FillFromLevelManager(); });
  }
  // Kept across disabling (one listener each, not one more per enabling).
  if (UiButton* back = previousLevelButtonDEBUG.Get(); back && !previousClicked)
    previousClicked = back->OnClick.SubscribeScoped([this] { OnPreviousLevelClick(); });
  if (UiButton* next = nextLevelButtonDEBUG.Get(); next && !nextClicked)
    nextClicked = next->OnClick.SubscribeScoped([this] { OnNextLevelClick(); });
}

void LevelProgressPanel::OnDisabled() {
  progressChanged.Reset();
  levelChanged.Reset();
}

void LevelProgressPanel::OnNextLevelClick() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels || !GetScene().IsDevelopmentBuild()) return;
  levels->GoToNextLevelImmediate();
  levels->RestartLevel();
}

void LevelProgressPanel::OnPreviousLevelClick() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels || !GetScene().IsDevelopmentBuild()) return;
  levels->GoToPreviousLevelImmediate();
  levels->RestartLevel();
}

}  // namespace sj
