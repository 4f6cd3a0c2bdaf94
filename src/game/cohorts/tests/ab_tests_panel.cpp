#include "game/cohorts/tests/ab_tests_panel.h"

#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/generation/level_generation_manager.h"
#include "game/coins/coins_panel.h"
#include "game/screens/confirm_panel.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void ABTestsPanel::OnOpen() {
  if (!GetScene().IsDevelopmentBuild()) Close();
}

void ABTestsPanel::OnOpenEnd() {
  ShowCohort();
  if (ABTestsManager* manager = ABTestsManager::Instance(GetScene()))
    cohortChangeEnd = manager->CohortChangeEnd.SubscribeScoped([this] { ShowCohort(); });
}

void ABTestsPanel::OnCloseEnd() { cohortChangeEnd.Reset(); }

void ABTestsPanel::ShowCohort() {
  if (UiText* text = CohortText.Get())
    text->SetText("cohort: " + PublisherSdk::GetCurrentCohort(GetScene()));
}

void ABTestsPanel::OnResetClick() {
  Ref<ABTestsPanel> self(this);
  AskFirst(GetScene(),
           "Reset all progress? The whole store (level, coins, upgrades, skins, settings) is "
           "deleted.",
           [self] {
             if (ABTestsPanel* panel = self.Get()) panel->ResetProgress();
           });
}

void ABTestsPanel::ResetProgress() {
  Scene& scene = GetScene();
  scene.GetLog().Info("cohort screen: reset");
  scene.Prefs().DeleteAll();
  scene.Prefs().Flush();
  LevelManager* levels = LevelManager::Instance(scene);
  if (levels) levels->GoToLevelImmediate(1);
  if (LevelGenerationManager* generation = LevelGenerationManager::Instance(scene))
    generation->Clear();
  if (levels) levels->RestartLevel();
  if (CoinsPanel* coins = PanelRegistry::Of(scene).Get<CoinsPanel>()) coins->UpdateLayout();
  ShowCohort();
}

}  // namespace sj
