// SettingsPanel: the settings screen. Its switches for sound and vibration drive the audio and
// haptic managers (sound_switch_behaviour.h), which keep their state; its privacy button shows
// the privacy text shipped with the game (assets/privacy/privacy.txt).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class SceneObject;
class UiText;

// Rules:
// - OnGDPRClick shows PrivacyView with the privacy text (read on first use; a missing or
//   unreadable file is a line naming it, and the view says where the text can be found).
// - OnPrivacyClosed hides the view and, while no level is being played, asks the publisher's
//   SDK for its cross-promotion, as it does after its own privacy settings.
// - With no publisher SDK to ask whether privacy settings apply, the privacy button is shown.
class SettingsPanel : public PanelBase {
 public:
  // Set on the component.
  SceneObject* GDPRButton = nullptr;   // the privacy button, a child of the screen
  SceneObject* PrivacyView = nullptr;  // shows PrivacyText over the settings, with a back button
  Ref<UiText> PrivacyText;
  std::filesystem::path PrivacyFile;   // empty: the assets folder's privacy/privacy.txt

  void OnGDPRClick();
  void OnPrivacyClosed();
  bool IsPrivacyShown() const;

 protected:
  void OnInit() override;
  void OnOpen() override;

 private:
  const std::string& PrivacyTextContent();

  std::string privacyText;
};

}  // namespace sj
