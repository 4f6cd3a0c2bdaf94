/*
 * Sets up the upgrade buttons from the economy and the level settings at opening, and again when a
 * rewarded video becomes available or stops being so. PanelUpdate polls for that change and
 * UpdateLayout stores the state it saw, so one change leads to one refresh.
 */
#include "game/screens/incremental_panel.h"

#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "game/economy/incremental_manager.h"
#include "game/screens/powerup_button_behaviour.h"
#include "game/screens/rewarded_video.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace sj {

void IncrementalPanel::OnOpen() {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  if (levels && levels->Level() == 1) Close();
  UpdateLayout();
}

// The SDK tells nobody when a video has loaded, so the open screen watches for it.
void IncrementalPanel::PanelUpdate() {
  if (RewardedVideo::IsAvailable(GetScene()) != videoWasReady) UpdateLayout();
}

void IncrementalPanel::UpdateLayout() {
  Scene& scene = GetScene();
  // Stored before the early return below, or without an economy PanelUpdate would refresh on every
  // call after a change.
  videoWasReady = RewardedVideo::IsAvailable(scene);
  const LevelSettings* settings = FindLevelSettings(scene);
  if (PowerupButtonBehaviour* health = HealthButton.Get())
    health->Object().SetActive(!settings || !settings->OnePunchToDie);
  const IncrementalManager* economy = IncrementalManager::Instance(scene);
  if (!economy) return;
  for (const Ref<PowerupButtonBehaviour>& button : {StrengthButton, HealthButton, StretchButton})
    if (PowerupButtonBehaviour* b = button.Get()) b->Initialize(economy->UpgradeLevel(b->UpgradeType));
}

}  // namespace sj
