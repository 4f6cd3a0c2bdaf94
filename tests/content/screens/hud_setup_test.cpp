// The display in the game scene: the perfect screen hangs under the playing screen and the
// player carries the perfect behaviour with an idle close-up rig; a full meter's button runs the
// cinematic (close-up on, slow motion, then all back); level skipping exists only in development
// builds.
#include "content/screens/hud_setup.h"

#include <gtest/gtest.h>

#include "content/scenes/game_scene.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/perfect_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/core/level_manager.h"
#include "game/core/time_scale_manager.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/player/player_perfect_behaviour.h"
#include "game/screens/level_progress_panel.h"
#include "game/screens/perfect_panel.h"
#include "game/screens/playing_panel.h"
#include "game/screens/lose_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/devices/device_language.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

class HudSceneTest : public testing::Test {
 protected:
  void Build(bool development) {
    scene.GetLog().SetStderr(false);
    scene.SetDevelopmentBuild(development);
    BuildGameScene(scene);
    Frames(3);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  PlayerBehaviour* Player() {
    const LevelController* controller = LevelController::Instance(scene);
    LevelPartBehaviour* part = controller->CurrentLevelBehaviour->GetCurrentLevelPart();
    return part ? part->Player.Get() : nullptr;
  }
  PerfectPanel* Perfect() { return PanelRegistry::Of(scene).Get<PerfectPanel>(); }

  Scene scene;
};

TEST_F(HudSceneTest, ThePlayerCarriesThePerfectPunchWithAnIdleCloseup) {
  Build(true);
  PerfectPanel* perfect = Perfect();
  ASSERT_NE(perfect, nullptr);
  EXPECT_EQ(perfect->ParentPanel(), PanelRegistry::Of(scene).Get<PlayingPanel>());
  PlayerBehaviour* player = Player();
  ASSERT_NE(player, nullptr);
  auto* behaviour = player->Object().GetComponent<PlayerPerfectBehaviour>();
  ASSERT_NE(behaviour, nullptr);
  ASSERT_TRUE(behaviour->PerfectCloseupCamera);
  EXPECT_FALSE(behaviour->PerfectCloseupCamera->Object().ActiveSelf());
}

TEST_F(HudSceneTest, TheButtonOnTheStartScreenStartsTheLevelAndRunsTheCinematic) {
  Build(true);
  PerfectPanel* perfect = Perfect();
  ASSERT_NE(perfect, nullptr);
  perfect->IsPerfectEnabled = true;
  perfect->Open();
  PlayerBehaviour* player = Player();
  ASSERT_NE(player, nullptr);
  auto* behaviour = player->Object().GetComponent<PlayerPerfectBehaviour>();
  player->BoxerBehaviour->PerfectBehaviour->AddPerfect(1.f);
  Frames(2);
  ASSERT_TRUE(perfect->IsPerfectAvailable());
  ASSERT_TRUE(perfect->PerfectButton->ActiveInHierarchy());

  perfect->PerfectButton->GetComponent<UiButton>()->Press();
  EXPECT_EQ(LevelManager::Instance(scene)->LevelState(), LevelStateType::Playing);
  EXPECT_FALSE(PanelRegistry::Of(scene).Get<StartPanel>()->IsOpen());
  Frames(20);  // the right glove is home: the slow motion and the close-up begin
  EXPECT_TRUE(behaviour->IsCinematicRunning());
  EXPECT_TRUE(behaviour->PerfectCloseupCamera->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScaleManager::Instance(scene)->TargetTimeScale,
                  PlayerPerfectBehaviour::SLOW_TIME_SCALE);
  EXPECT_TRUE(player->IsPerformingPerfect);

  Frames(60 * 3);  // 2.1 real seconds and the shrink
  EXPECT_FALSE(behaviour->IsCinematicRunning());
  EXPECT_FALSE(behaviour->PerfectCloseupCamera->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScaleManager::Instance(scene)->TargetTimeScale, 1.f);
  EXPECT_FALSE(player->IsPerformingPerfect);
  EXPECT_FALSE(perfect->IsPerfectAvailable());
}

TEST_F(HudSceneTest, LevelSkipButtonsExistOnlyInDevelopmentBuilds) {
  for (const bool development : {false, true}) {
    Scene run;
    run.GetLog().SetStderr(false);
    run.SetDevelopmentBuild(development);
    BuildGameScene(run);
    run.RunFrame(1.f / 60.f);
    const LevelProgressPanel* progress = PanelRegistry::Of(run).Get<LevelProgressPanel>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(static_cast<bool>(progress->nextLevelButtonDEBUG), development);
    EXPECT_EQ(static_cast<bool>(progress->previousLevelButtonDEBUG), development);
  }
}

bool HasLatinLetters(const std::string& text) {
  for (const char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

// Every word the game's screens show comes from the language table: in Japanese none of them is
// left in English (the game's name stays as it is everywhere).
TEST(LocalizedScreensTest, InJapaneseNoScreenShowsEnglish) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  DeviceLanguage(scene).Name = "Japanese";
  BuildGameScene(scene);
  for (int i = 0; i < 3; ++i) scene.RunFrame(1.f / 60.f);
  // The screens that fill texts themselves do it as they open.
  PanelRegistry::Of(scene).Get<WinPanel>()->Open();
  scene.RunFrame(1.f / 60.f);
  PanelRegistry::Of(scene).Get<LosePanel>()->Open();
  scene.RunFrame(1.f / 60.f);

  const SceneObject* screens = scene.FindObject("Screens Canvas", true);
  ASSERT_NE(screens, nullptr);
  int checked = 0;
  for (const UiText* text : scene.FindComponents<UiText>(true)) {
    if (!text->GetTransform().IsChildOf(screens->GetTransform())) continue;
    if (text->Text().empty() || text->Text() == "SPRINGJAB") continue;
    ++checked;
    EXPECT_FALSE(HasLatinLetters(text->Text()))
        << text->Object().Name() << " under " << text->GetTransform().Parent()->Object().Name()
        << " shows \"" << text->Text() << "\"";
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace sj
