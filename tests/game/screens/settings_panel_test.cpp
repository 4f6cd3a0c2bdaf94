// The settings screen's privacy button: shown only when the SDK says privacy settings apply (also
// after the screen opens, which shows its content), and a way to the SDK's privacy settings whose
// closing brings the cross-promotion back while no level is played.
#include "game/screens/settings_panel.h"

#include <gtest/gtest.h>

#include "game/core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {
namespace {

class SettingsPanelTest : public ::testing::Test {
 protected:
  SettingsPanelTest() : capture(scene.GetLog()) { scene.GetLog().SetStderr(false); }

  // A settings screen with its privacy button, as the scene builds it.
  void Build(bool privacyApplies) {
    PublisherSdk::Settings(scene).PrivacyApplies = privacyApplies;
    scene.BeginCreation();
    levels = &scene.CreateObject("Managers").AddComponent<LevelManager>();
    SceneObject& root = scene.CreateObject("Settings");
    panel = &root.AddComponent<SettingsPanel>();
    button = &scene.CreateObject("Privacy", &root.GetTransform());
    panel->GDPRButton = button;
    scene.EndCreation();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.RunFrame(1.f / 60.f);
  }

  Scene scene;
  LogCapture capture;
  LevelManager* levels = nullptr;
  SettingsPanel* panel = nullptr;
  SceneObject* button = nullptr;
};

class PrivacyButtonTest : public SettingsPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrivacyButtonTest, ItShowsOnlyWhenPrivacyApplies) {
  Build(GetParam());
  EXPECT_EQ(panel->PrivacyApplies(), GetParam());
  panel->Open();
  Frames(30);
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_EQ(button->ActiveSelf(), GetParam()) << "opening shows the content, not this button";
  panel->Close();
  Frames(30);
  panel->Open();
  Frames(2);
  EXPECT_EQ(button->ActiveSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(AppliesOrNot, PrivacyButtonTest, ::testing::Bool());

TEST_F(SettingsPanelTest, ThePrivacyButtonOpensTheSdksSettingsAndTheirCloseBringsBackThePromotion) {
  Build(true);
  panel->Open();
  PublisherSdk::HideCrossPromotion(scene);
  panel->OnGDPRClick();
  EXPECT_TRUE(PublisherSdk::IsPrivacySettingsShown(scene));
  EXPECT_FALSE(PublisherSdk::IsCrossPromotionShown(scene));
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_TRUE(PublisherSdk::IsCrossPromotionShown(scene)) << "no level is played";
  EXPECT_TRUE(capture.Contains("Settings: privacy settings asked for"));
}

TEST_F(SettingsPanelTest, ClosingThemDuringALevelLeavesThePromotionHidden) {
  Build(true);
  levels->StartLevel();
  ASSERT_EQ(levels->LevelState(), LevelStateType::Playing);
  PublisherSdk::HideCrossPromotion(scene);
  panel->OnGDPRClick();
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_FALSE(PublisherSdk::IsCrossPromotionShown(scene));
}

TEST_F(SettingsPanelTest, TheCloseCallbackOutlivesTheScreen) {
  Build(true);
  panel->OnGDPRClick();
  scene.Destroy(panel->Object());
  Frames(1);
  PublisherSdk::ClosePrivacySettings(scene);
  EXPECT_TRUE(PublisherSdk::IsCrossPromotionShown(scene));
}

}  // namespace
}  // namespace sj
