#include "game/screens/settings_panel.h"

#include "game/core/level_manager.h"
#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void SettingsPanel::OnInit() {
  if (GDPRButton) GDPRButton->SetActive(true);
  if (PrivacyView) PrivacyView->SetActive(false);
}

void SettingsPanel::OnOpen() {
  if (PrivacyView) PrivacyView->SetActive(false);
  GetScene().GetLog().Info("Settings: opened");
}

const std::string& SettingsPanel::PrivacyTextContent() {
  if (!privacyText.empty()) return privacyText;
  const std::filesystem::path file = PrivacyFile.empty() ? AssetsDirectory() / "privacy" / "privacy.txt" : PrivacyFile;
  std::string problem;
  if (std::optional<std::string> text = ReadDataFile(file, problem); text && !text->empty()) {
    privacyText = std::move(*text);
    return privacyText;
  }
  GetScene().GetLog().Warning(Concat("Settings: privacy text ", DataFileName(file), " ",
                                     problem.empty() ? "is empty" : problem));
  privacyText = "The privacy text comes with the game in " + DataFileName(file) + ".";
  return privacyText;
}

void SettingsPanel::OnGDPRClick() {
  if (UiText* text = PrivacyText.Get()) text->SetText(PrivacyTextContent());
  if (PrivacyView) PrivacyView->SetActive(true);
  GetScene().GetLog().Info("Settings: privacy text shown");
}

void SettingsPanel::OnPrivacyClosed() {
  if (PrivacyView) PrivacyView->SetActive(false);
  GetScene().GetLog().Info("Settings: privacy text closed");
  const LevelManager* levels = LevelManager::Instance(GetScene());
  if (levels && levels->LevelState() == LevelStateType::NotPlaying) PublisherSdk::ShowCrossPromotion(GetScene());
}

bool SettingsPanel::IsPrivacyShown() const { return PrivacyView && PrivacyView->ActiveSelf(); }

}  // namespace sj
