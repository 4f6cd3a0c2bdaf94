// The settings screen's objects: title, the sound and vibration switches, the language, the
// privacy button with its text view, and the back button, every label filled from the language
// table. BuildScene also offers it as "--scene settings" (the game scene with the settings
// open), where --lang shows each language's words and fonts.
#pragma once

namespace sj {

class Scene;
class SettingsPanel;
class UiCanvas;

SettingsPanel& BuildSettingsScreen(Scene& scene, UiCanvas& canvas, bool openOnStart = false);

// The game scene with the settings screen open over it.
void BuildSettingsScene(Scene& scene);

}  // namespace sj
