// The settings screen's objects: title, the sound and vibration switches, the language, the
// privacy button (the publisher SDK's privacy settings) and the back button, every label filled
// from the language table; in the game a gear on the start screen opens it (and "--scene settings"
// opens it over the game: scenes/settings_scene.h).
#pragma once

#include "platform/core/ref.h"

namespace sj {

class Scene;
class SettingsPanel;
class StartPanel;
class UiButton;
class UiCanvas;

SettingsPanel& BuildSettingsScreen(Scene& scene, UiCanvas& canvas, bool openOnStart = false);

struct GameSettings {
  Ref<SettingsPanel> Screen;
  Ref<UiButton> Gear;  // on the start screen; empty without one
};

// The settings screen on its own canvas over the game's screens, the gear on the start screen
// that opens it (its back button returns to the start screen, which stays open below), and the
// publisher SDK's consent and privacy screen, with the game's click on its buttons.
GameSettings BuildGameSettings(Scene& scene, StartPanel* start);

}  // namespace sj
