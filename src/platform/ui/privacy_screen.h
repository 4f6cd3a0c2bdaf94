// The local publisher SDK's consent and privacy screens: the consent banner (clearly marked
// simulated, with "Accept" and "Settings") and the privacy settings page with the privacy text
// shipped in assets/privacy/privacy.txt and a close button. Like the ad screen it follows the
// SDK's state every frame and knows nothing of the game.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiButton;
class UiText;

// Rules:
// - Open while the SDK shows its consent banner or its privacy settings; draws over the game's
//   screens and blocks every press below meanwhile.
// - The consent card shows while the banner waits for its answer and the settings page is not
//   up; the settings page shows while the SDK shows the privacy settings.
// - The buttons call the SDK (AcceptConsent, ReviewConsentSettings, ClosePrivacySettings); the
//   game adds its click sound to them.
// - The privacy text is read when the page first shows, its lines joined into paragraphs; a
//   missing or empty file is a line naming it, and the page says where the text can be found.
class PrivacyScreen : public PanelBase {
 public:
  Ref<SceneObject> ConsentCard;
  Ref<SceneObject> SettingsPage;
  Ref<UiText> PrivacyText;
  Ref<UiButton> AcceptButton;
  Ref<UiButton> SettingsButton;
  Ref<UiButton> CloseButton;
  std::filesystem::path PrivacyFile;  // empty: the assets folder's privacy/privacy.txt

  void OnAfterFrame() override;

 private:
  void FillPrivacyText();

  bool textFilled = false;
};

// Builds the privacy screen on its own canvas above every other one, the ad screen's included.
PrivacyScreen& CreatePrivacyScreen(Scene& scene);

// The text's single line breaks become spaces, so it wraps to the page; blank lines stay.
std::string JoinParagraphs(const std::string& text);

}  // namespace sj
