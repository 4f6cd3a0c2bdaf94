// The settings screen inside the game scene, through the real pointer path: the gear on the start
// screen opens it without starting the level, its back button returns to the start screen, whose
// next tap starts the level; its privacy button opens the SDK's privacy page over it.
#include "content/screens/settings_screen.h"

#include <gtest/gtest.h>

#include "content/scenes/game_scene.h"
#include "game/core/level_manager.h"
#include "game/screens/settings_panel.h"
#include "game/screens/start_panel.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/input/input.h"
#include "platform/ui/privacy_screen.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  GameSettingsTest() {
    scene.GetLog().SetStderr(false);
    BuildGameScene(scene);
    Seconds(0.5f);
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) scene.RunFrame(1.f / 60.f);
  }
  void Tap(glm::vec2 at) {
    Input(scene).Inject({3, at, PointerPhase::Down});
    scene.RunFrame(1.f / 60.f);
    Input(scene).Inject({3, at, PointerPhase::Up});
    Seconds(0.5f);
  }
  void Tap(const SceneObject& object) {
    ASSERT_TRUE(object.ActiveInHierarchy()) << object.Name();
    Tap(object.GetComponent<UiRect>()->ScreenRect().Center());
  }
  // A button of the settings screen by its object's name.
  const SceneObject& SettingsButton(const char* name) {
    return Settings().GetTransform().Find(name)->Object();
  }
  SettingsPanel& Settings() { return *PanelRegistry::Of(scene).Get<SettingsPanel>(); }
  StartPanel& Start() { return *PanelRegistry::Of(scene).Get<StartPanel>(); }
  LevelStateType State() { return LevelManager::Instance(scene)->LevelState(); }
  const SceneObject& Gear() { return Start().GetTransform().Find("Settings Gear")->Object(); }

  Scene scene;
};

TEST_F(GameSettingsTest, TheGearOpensTheSettingsWithoutStartingTheLevelAndBackReturns) {
  ASSERT_TRUE(Start().IsOpen());
  EXPECT_FALSE(Settings().IsOpen());
  Tap(Gear());
  EXPECT_TRUE(Settings().IsOpen());
  EXPECT_TRUE(Start().IsOpen()) << "the start screen waits below";
  EXPECT_EQ(State(), LevelStateType::NotPlaying);
  Tap({270.f, 330.f});  // on the joystick's area, between two buttons: the settings take it
  EXPECT_EQ(State(), LevelStateType::NotPlaying);

  Tap(SettingsButton("Back"));
  EXPECT_FALSE(Settings().IsOpen());
  EXPECT_TRUE(Start().IsOpen());
  EXPECT_EQ(State(), LevelStateType::NotPlaying);
  Tap({270.f, 330.f});  // the same place starts the level now
  EXPECT_EQ(State(), LevelStateType::Playing);
  EXPECT_FALSE(Gear().ActiveInHierarchy()) << "the gear went with the start screen";
}

TEST_F(GameSettingsTest, ThePrivacyButtonOpensTheSdksPageOverTheSettings) {
  const PrivacyScreen& privacy = *PanelRegistry::Of(scene).Get<PrivacyScreen>();
  EXPECT_FALSE(privacy.IsOpen()) << "a headless run has the banner accepted";
  Tap(Gear());
  Tap(SettingsButton("Privacy"));
  EXPECT_TRUE(PublisherSdk::IsPrivacySettingsShown(scene));
  EXPECT_TRUE(privacy.IsOpen());
  Tap(privacy.CloseButton.Get()->Object());
  EXPECT_FALSE(PublisherSdk::IsPrivacySettingsShown(scene));
  EXPECT_TRUE(Settings().IsOpen()) << "back on the settings";
  EXPECT_EQ(State(), LevelStateType::NotPlaying);
}

}  // namespace
}  // namespace sj
