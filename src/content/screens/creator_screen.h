// The creator screen of development builds and of --creator runs: a small "Creator" tab on the
// left edge opens the editor over the lower screen, with pages for the skin's colours, its
// gradients and the player's materials, stored object switches, level jumps and the follow
// camera; a colour picker opens over it. Two invisible hold areas in the top corners show the
// debug console (left) and the frame-rate monitor (right) after four seconds.
#pragma once

#include <iosfwd>

namespace sj {

class CameraEditBehaviour;
class ColorPickerPanel;
class CreatorPanel;
class DebugConsoleActivationPanel;
class FrameRateMonitorActivationPanel;
class PanelBase;
class ProgressionEditBehaviour;
class Scene;

struct CreatorScreenOptions {
  bool OpenOnStart = false;        // --creator opens the editor at once
  std::ostream* Output = nullptr;  // where the "creator: ..." lines go (stdout when null)
};

struct CreatorScreen {
  PanelBase* Entry = nullptr;  // the small tab that opens the editor
  CreatorPanel* Editor = nullptr;
  ColorPickerPanel* Picker = nullptr;
  ProgressionEditBehaviour* Progression = nullptr;
  CameraEditBehaviour* Camera = nullptr;
  DebugConsoleActivationPanel* ConsoleHold = nullptr;
  FrameRateMonitorActivationPanel* MonitorHold = nullptr;
};

// Builds the screen; the skins manager must exist (its tag registry names the colour buttons).
CreatorScreen BuildCreatorScreen(Scene& scene, const CreatorScreenOptions& options = {});

}  // namespace sj
