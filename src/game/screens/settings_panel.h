// SettingsPanel: the settings screen. Its switches for sound and vibration drive the audio and
// haptic managers (sound_switch_behaviour.h), which keep their state; its privacy button opens
// the publisher SDK's privacy settings, and shows only when the SDK says privacy settings apply.
#pragma once

#include "platform/ui/panels.h"

namespace sj {

class SceneObject;

// Rules:
// - OnInit asks the SDK whether privacy settings apply; GDPRButton shows only after a yes (also
//   when opening, which shows the screen's content, would show it otherwise).
// - OnGDPRClick opens the SDK's privacy settings; when they close while no level is being
//   played, the SDK's cross-promotion shows again.
class SettingsPanel : public PanelBase {
 public:
  // Set on the component.
  SceneObject* GDPRButton = nullptr;  // the privacy button, a child of the screen

  void OnGDPRClick();
  bool PrivacyApplies() const { return privacyApplies; }

 protected:
  void OnInit() override;
  void OnOpen() override;

 private:
  void ShowGDPRButton();

  bool privacyApplies = false;
};

}  // namespace sj
