#include "game/screens/settings_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

// A settings screen with its privacy view, as the scene builds it.
class SettingsPanelTest : public testing::Test {
 protected:
  SettingsPanelTest() : capture(scene.GetLog()) {
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Settings");
    panel = &root.AddComponent<SettingsPanel>();
    SceneObject& view = scene.CreateObject("Privacy View", &root.GetTransform());
    text = &view.AddComponent<UiText>();
    panel->PrivacyView = &view;
    panel->PrivacyText = Ref<UiText>(text);
    scene.EndCreation();
  }

  Scene scene;
  LogCapture capture;
  SettingsPanel* panel = nullptr;
  UiText* text = nullptr;
};

TEST_F(SettingsPanelTest, ThePrivacyButtonShowsTheShippedTextUntilClosed) {
  EXPECT_FALSE(panel->IsPrivacyShown());
  panel->OnGDPRClick();
  EXPECT_TRUE(panel->IsPrivacyShown());
  EXPECT_NE(text->Text().find("privacy"), std::string::npos) << text->Text();
  EXPECT_TRUE(capture.Contains("Settings: privacy text shown"));
  panel->OnPrivacyClosed();
  EXPECT_FALSE(panel->IsPrivacyShown());
}

TEST_F(SettingsPanelTest, AMissingPrivacyFileIsNamedAndTheViewSaysWhere) {
  panel->PrivacyFile = std::filesystem::temp_directory_path() / "springjab-no-such-privacy.txt";
  panel->OnGDPRClick();
  EXPECT_TRUE(panel->IsPrivacyShown());
  EXPECT_TRUE(capture.Contains("springjab-no-such-privacy.txt"));
  EXPECT_NE(text->Text().find("springjab-no-such-privacy.txt"), std::string::npos);
}

}  // namespace
}  // namespace sj
