// The game scene as players get it (the README's play command builds it without the
// development option) and as testers do: a player's build shows none of the testers' widgets;
// in a development build they are there, and the jump back to level 1 asks before it throws a
// player's levels away. Both builds' tutorial holds the enemies while a hint waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/game_scene.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/cohorts/tests/ab_tests_panel.h"
#include "game/core/level_manager.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/screens/confirm_panel.h"
#include "game/screens/tutorial_panel.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/planner/planner_agent.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr int kFinger = 4;

class GameSceneBuild {
 public:
  explicit GameSceneBuild(bool development) {
    scene.GetLog().SetStderr(false);
    scene.SetHeadless(true);
    scene.SetDevelopmentBuild(development);
    BuildGameScene(scene);
    Frames(3);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  // Every button of the scene with this object name, shown or not.
  std::vector<UiButton*> Buttons(const std::string& name) {
    std::vector<UiButton*> found;
    for (UiButton* button : scene.FindComponents<UiButton>(true))
      if (button->Object().Name() == name) found.push_back(button);
    return found;
  }
  UiButton& Button(const std::string& name) {
    std::vector<UiButton*> found = Buttons(name);
    EXPECT_EQ(found.size(), 1u) << name;
    return *found.at(0);
  }
  // A finger's tap where the screen shows the button, through the real input path.
  void Tap(UiButton& button) {
    ASSERT_TRUE(button.Object().ActiveInHierarchy()) << button.Object().Name();
    const glm::vec2 at = button.Object().GetComponent<UiRect>()->ScreenRect().Center();
    Input(scene).Inject({kFinger, at, PointerPhase::Down});
    Frames(1);
    Input(scene).Inject({kFinger, at, PointerPhase::Up});
    Frames(20);  // the screens' animations
  }
  // A tap on the joystick's half of the screen starts the level.
  void Start() {
    Input(scene).Inject({kFinger, {270.f, 190.f}, PointerPhase::Down});
    Frames(1);
    Input(scene).Inject({kFinger, {270.f, 190.f}, PointerPhase::Up});
    Frames(30);  // the playing screen slides in
  }
  LevelManager& Levels() { return *LevelManager::Instance(scene); }
  LevelPartBehaviour& Part() {
    return *LevelController::Instance(scene)->CurrentLevelBehaviour->GetCurrentLevelPart();
  }

  Scene scene;
};

// The testers' buttons by object name: the grey "Level 1" pill, the "Creator" tab, the "cohort"
// button, the level skip's arrow.
const char* const kTesterButtons[] = {"Reset Levels", "Open Creator", "Cohort Button",
                                      "Previous Level"};

TEST(GameSceneBuildsTest, APlayersBuildShowsNoTesterWidgets) {
  for (const bool development : {false, true}) {
    SCOPED_TRACE(development ? "development build" : "player's build");
    GameSceneBuild build(development);
    for (const char* name : kTesterButtons)
      EXPECT_EQ(!build.Buttons(name).empty(), development) << name;
    const PanelRegistry& screens = PanelRegistry::Of(build.scene);
    EXPECT_EQ(screens.Get<ABTestsPanel>() != nullptr, development);
    EXPECT_EQ(screens.Get<ConfirmPanel>() != nullptr, development);
    // Nor does any button say what the testers' tab and corner button say.
    int testerWords = 0;
    for (UiButton* button : build.scene.FindComponents<UiButton>(true))
      for (const UiText* text : button->Object().GetComponentsInChildren<UiText>(true))
        testerWords += text->Text() == "Creator" || text->Text() == "cohort";
    EXPECT_EQ(testerWords > 0, development);
  }
}

TEST(GameSceneBuildsTest, TheLevelOnePillAsksBeforeItSendsAPlayerBack) {
  GameSceneBuild build(true);
  LevelManager& levels = build.Levels();
  levels.GoToLevelImmediate(11);
  levels.CompleteLevel();
  build.Frames(2);
  build.Start();
  ASSERT_EQ(levels.Level(), 11);
  ConfirmPanel& confirm = *PanelRegistry::Of(build.scene).Get<ConfirmPanel>();

  build.Tap(build.Button("Reset Levels"));
  EXPECT_EQ(levels.Level(), 11) << "one tap throws nothing away";
  ASSERT_TRUE(confirm.IsOpen());
  EXPECT_NE(confirm.QuestionText->Text().find("level 1"), std::string::npos)
      << confirm.QuestionText->Text();
  EXPECT_NE(confirm.QuestionText->Text().find("11"), std::string::npos);
  build.Tap(build.Button("Confirm Cancel"));
  EXPECT_FALSE(confirm.IsOpen());
  EXPECT_EQ(levels.Level(), 11);
  EXPECT_EQ(levels.StoredLevel(), 11);

  build.Tap(build.Button("Reset Levels"));
  build.Tap(build.Button("Confirm Yes"));
  EXPECT_FALSE(confirm.IsOpen());
  EXPECT_EQ(levels.Level(), 1);
  EXPECT_EQ(levels.LevelState(), LevelStateType::Playing) << "level 1 starts at once";
}

// While the first hint waits for its right hook the enemies' brains are off (no punch, no walk
// toward the player) and the player's health shows; the hook lets them go again.
TEST(GameSceneBuildsTest, TheTutorialHoldsTheEnemiesWhileAHintWaits) {
  GameSceneBuild build(false);
  build.Start();
  TutorialPanel& tutorial = *PanelRegistry::Of(build.scene).Get<TutorialPanel>();
  for (int i = 0; i < 240 && tutorial.State != TutorialState::WaitingForRightPunch; ++i)
    build.Frames(1);
  ASSERT_EQ(tutorial.State, TutorialState::WaitingForRightPunch);
  EXPECT_TRUE(tutorial.AreEnemiesHeld());
  ASSERT_FALSE(build.Part().GetEnemies().empty());
  for (const Ref<EnemyBehaviour>& enemy : build.Part().GetEnemies()) {
    EXPECT_FALSE(enemy->Enabled());
    EXPECT_FALSE(enemy->Agent()->Enabled()) << "no plan runs, so no punch is thrown";
  }
  const BoxerHealthBehaviour& health =
      *build.Part().Player->BoxerBehaviour->BoxerHealthBehaviour.Get();
  EXPECT_TRUE(health.HealthBar->Object().ActiveSelf()) << "the player's health shows";

  tutorial.OnRightPunch();  // as the player's right hook tells it
  build.Frames(2);
  EXPECT_FALSE(tutorial.AreEnemiesHeld());
  for (const Ref<EnemyBehaviour>& enemy : build.Part().GetEnemies()) {
    EXPECT_TRUE(enemy->Enabled());
    EXPECT_TRUE(enemy->Agent()->Enabled());
  }
}

}  // namespace
}  // namespace sj
