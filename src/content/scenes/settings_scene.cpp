#include "content/scenes/settings_scene.h"

#include "content/scenes/game_scene.h"
#include "game/screens/settings_panel.h"
#include "platform/ui/panels.h"

namespace sj {

void BuildSettingsScene(Scene& scene) {
  BuildGameScene(scene);
  if (SettingsPanel* panel = PanelRegistry::Of(scene).Get<SettingsPanel>())
    panel->Settings.OpenOnStart = true;
}

}  // namespace sj
