// The score in the game scene: the display counts it during play, the lose screen shows what a
// lost level reached and continuing starts again from 0 with the best kept; a won level's screen
// shows the score with its win and accuracy bonuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/game_scene.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/screens/lose_panel.h"
#include "game/screens/score_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

class GameSceneScoreTest : public testing::Test {
 protected:
  GameSceneScoreTest() {
    scene.GetLog().SetStderr(false);
    scene.SetHeadless(true);
    BuildGameScene(scene, {.StartLevel = 2});  // past the tutorial
    Frames(3);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  void Start() {
    Input(scene).Inject({3, {270.f, 190.f}, PointerPhase::Down});
    Frames(1);
    Input(scene).Inject({3, {270.f, 190.f}, PointerPhase::Up});
    Frames(30);
    ASSERT_EQ(Levels().LevelState(), LevelStateType::Playing);
  }
  LevelManager& Levels() { return *LevelManager::Instance(scene); }
  ScoreManager& Score() { return *ScoreManager::Instance(scene); }
  LevelPartBehaviour& Part() {
    return *LevelController::Instance(scene)->CurrentLevelBehaviour->GetCurrentLevelPart();
  }
  template <class Panel>
  Panel& Screen() {
    return *PanelRegistry::Of(scene).Get<Panel>();
  }
  // The player's blow as its glove hands the damage over.
  void Blow(float damage) { Score().AddDamage(damage); }
  void KnockOutThePlayer() {
    Part().Player->BoxerBehaviour->BoxerHealthBehaviour->UpdateHealth(-100000.f);
    Frames(30);
  }
  void ClearEveryPart() {
    const int level = Levels().Level();
    for (int i = 0; i < 1800 && Levels().LevelState() != LevelStateType::Won; ++i) {
      std::vector<BoxerBehaviour*> enemies;
      for (const Ref<EnemyBehaviour>& e : Part().GetEnemies())
        enemies.push_back(e->BoxerBehaviour());
      for (BoxerBehaviour* e : enemies) e->BoxerHealthBehaviour->UpdateHealth(-100000.f);
      Frames(1);
    }
    ASSERT_EQ(Levels().Level(), level);
    Frames(30);
  }

  Scene scene;
};

TEST_F(GameSceneScoreTest, ALostLevelShowsItsScoreAndContinuingStartsAgainFromZero) {
  Start();
  Blow(40.f);
  Blow(25.f);
  Frames(30);  // the display counts up in 0.3 s
  EXPECT_EQ(Screen<ScorePanel>().ScoreText->Text(), "65") << "counted during play";
  EXPECT_TRUE(Screen<ScorePanel>().IsOpen());

  KnockOutThePlayer();
  ASSERT_EQ(Levels().LevelState(), LevelStateType::Lost);
  LosePanel& lose = Screen<LosePanel>();
  ASSERT_TRUE(lose.IsOpen());
  EXPECT_EQ(lose.ScoreText->Text(), "65") << "a loss adds no bonus";
  EXPECT_EQ(lose.BestScoreText->Text(), "Best: 65");

  lose.OnCloseClick();  // "no thanks": the level is played again
  Frames(2);
  EXPECT_EQ(Score().Score(), 0);
  EXPECT_EQ(Score().BestScore(), 65);
  EXPECT_EQ(scene.Prefs().GetInt(ScoreManager::BEST_SCORE_KEY), 65);
}

TEST_F(GameSceneScoreTest, AWonLevelsScreenShowsTheBonuses) {
  Start();
  Blow(30.f);
  ClearEveryPart();
  WinPanel& win = Screen<WinPanel>();
  ASSERT_TRUE(win.IsOpen());
  const LevelScore& level = Score().CurrentLevelScore();
  EXPECT_EQ(level.Damage, 30);
  EXPECT_EQ(level.Win, ScoreManager::WIN_BONUS);
  EXPECT_EQ(level.Accuracy, ScoreManager::AccuracyBonus(level.Hits, level.Misses));
  const std::string total = std::to_string(30 + level.Win + level.Accuracy);
  EXPECT_EQ(win.ScoreText->Text(), total);
  EXPECT_EQ(win.BestScoreText->Text(), total);
  EXPECT_EQ(Score().Score(), 30 + level.Win + level.Accuracy);
}

}  // namespace
}  // namespace sj
