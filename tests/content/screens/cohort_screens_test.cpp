// The testers' cohort screens in the game scene: picking a cohort switches its features and the
// cohort screen shows it, the reset asks first and then starts over from a clean store, and
// outside development builds there is nothing to open.
#include "content/screens/cohort_screens.h"

#include <gtest/gtest.h>

#include "content/scenes/game_scene.h"
#include "game/cohorts/tests/ab_tests_panel.h"
#include "game/cohorts/tests/cohort_selection_panel.h"
#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "game/screens/confirm_panel.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

class CohortScreensTest : public testing::Test {
 protected:
  CohortScreensTest() {
    scene.GetLog().SetStderr(false);
    scene.SetHeadless(true);
    scene.SetDevelopmentBuild(true);
    BuildGameScene(scene);
    Frames(3);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  PanelRegistry& Registry() { return PanelRegistry::Of(scene); }
  ABTestsPanel& CohortScreen() { return *Registry().Get<ABTestsPanel>(); }
  std::string Shown() { return CohortScreen().CohortText->Text(); }
  CohortButtonBehaviour* Button(const std::string& cohort) {
    for (const Ref<CohortButtonBehaviour>& button : Registry().Get<CohortSelectionPanel>()->Buttons())
      if (button && button->CohortName() == cohort) return button.Get();
    return nullptr;
  }

  Scene scene;
};

TEST_F(CohortScreensTest, PickingACohortSwitchesItsFeaturesAndTheScreenShowsIt) {
  ASSERT_NE(Registry().Get<ABTestsPanel>(), nullptr);
  Registry().Open<ABTestsPanel>();
  Frames(40);  // fully open
  EXPECT_EQ(Shown(), "cohort: none");

  Registry().Open<CohortSelectionPanel>();
  Frames(2);
  ASSERT_EQ(Registry().Get<CohortSelectionPanel>()->Buttons().size(),
            PublisherSdk::GetCohortNames(scene).size());
  CohortButtonBehaviour* dashing = Button("dashing");
  ASSERT_NE(dashing, nullptr);
  EXPECT_EQ(dashing->CohortText->Text(), "dashing");
  ASSERT_FALSE(FindLevelSettings(scene)->UseDashing);

  dashing->OnClick();
  Frames(40);
  EXPECT_TRUE(FindLevelSettings(scene)->UseDashing);
  EXPECT_EQ(PublisherSdk::GetCurrentCohort(scene), "dashing");
  EXPECT_EQ(Shown(), "cohort: dashing");
  EXPECT_FALSE(Registry().Get<CohortSelectionPanel>()->IsOpen());

  // Back to no experiment: the switch goes off again.
  Registry().Open<CohortSelectionPanel>();
  Frames(2);
  Button("none")->OnClick();
  Frames(2);
  EXPECT_FALSE(FindLevelSettings(scene)->UseDashing);
  EXPECT_EQ(Shown(), "cohort: none");
}

// The reset asks first: cancelled, nothing is lost; answered yes, the store is cleared.
TEST_F(CohortScreensTest, ResetAsksFirstThenClearsTheStoreAndGoesBackToLevelOne) {
  LevelManager& levels = *LevelManager::Instance(scene);
  levels.GoToLevelImmediate(7);
  levels.CompleteLevel();
  Frames(2);
  ASSERT_EQ(levels.Level(), 7);
  scene.Prefs().SetInt("Coins", 250);
  Registry().Open<ABTestsPanel>();
  Frames(40);
  ConfirmPanel* confirm = Registry().Get<ConfirmPanel>();
  ASSERT_NE(confirm, nullptr);

  CohortScreen().OnResetClick();
  Frames(20);
  EXPECT_TRUE(confirm->IsOpen());
  EXPECT_TRUE(confirm->IsAsking());
  EXPECT_NE(confirm->QuestionText->Text().find("Reset"), std::string::npos);
  EXPECT_EQ(levels.Level(), 7) << "nothing is thrown away before the answer";
  EXPECT_TRUE(scene.Prefs().HasKey("Coins"));
  confirm->OnNoClick();
  Frames(20);
  EXPECT_FALSE(confirm->IsOpen());
  EXPECT_EQ(levels.Level(), 7);
  EXPECT_EQ(scene.Prefs().GetInt("Coins"), 250);

  CohortScreen().OnResetClick();
  Frames(20);
  confirm->OnYesClick();
  Frames(2);
  EXPECT_EQ(levels.Level(), 1);
  EXPECT_FALSE(scene.Prefs().HasKey("Coins"));
  EXPECT_EQ(levels.LevelState(), LevelStateType::Playing);  // restarted
  EXPECT_FALSE(confirm->IsAsking());
}

TEST(CohortScreensReleaseTest, OutsideDevelopmentBuildsThereIsNothingToOpen) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  scene.SetHeadless(true);
  const CohortScreens screens = BuildCohortScreens(scene);
  EXPECT_FALSE(screens.OpenButton);
  EXPECT_FALSE(screens.Cohort);
  EXPECT_EQ(PanelRegistry::Of(scene).Get<ABTestsPanel>(), nullptr);
}

}  // namespace
}  // namespace sj
