#include "game/screens/perfect_panel.h"

#include "game/core/level_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void PerfectPanel::Show(SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void PerfectPanel::OnInit() {
  Show(PerfectButton.Get(), isPerfectReady);
  if (UiImage* fill = PerfectFill.Get(); fill && !isPerfectReady)
    Show(Slider.Get(), fill->FillAmount() > 0.02f);
}

void PerfectPanel::OnPerfectAvailable() {
  isPerfectReady = true;
  Show(Slider.Get(), false);
  Show(PerfectButton.Get(), true);
}

void PerfectPanel::OnPerfectUsed() {
  if (UiImage* fill = PerfectFill.Get()) fill->SetFillAmount(0.f);
  targetPerfectValue = 0.f;
  isPerfectReady = false;
  Show(Slider.Get(), true);
  Show(PerfectButton.Get(), false);
}

void PerfectPanel::OnPerfectClick() {
  if (LevelManager* levels = LevelManager::Instance(GetScene());
      levels && levels->LevelState() == LevelStateType::NotPlaying) {
    levels->StartLevel();
    if (CloseStartScreen) CloseStartScreen();
  }
  OnPerfectPressed.Raise();
}

void PerfectPanel::PanelUpdate() {
  UiImage* fill = PerfectFill.Get();
  if (!fill) return;
  // A tenth of the remaining way each frame: the bar eases toward the charge.
  fill->SetFillAmount(fill->FillAmount() + (targetPerfectValue - fill->FillAmount()) * 0.1f);
  if (!isPerfectReady) Show(Slider.Get(), fill->FillAmount() > 0.02f);
}

}  // namespace sj
