/*
 * Drives a LevelManager and a recording GameManager in one headless Scene and compares the handler
 * calls heard with the level calls made. The recorder overrides the protected level handlers, so
 * its list shows both the choice of handler and the order. The later tests take the level manager
 * away or switch the game manager off, where nothing may be heard.
 */
#include "game/core/game_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;

class RecordingGameManager : public GameManager {
 public:
  std::vector<std::string> heard;

 protected:
  void OnLevelChange() override { heard.push_back("OnLevelChange"); }
  void OnProgressChange() override { heard.push_back("OnProgressChange"); }
  void OnLevelInit() override { heard.push_back("OnLevelInit"); }
  void OnLevelAwake() override { heard.push_back("OnLevelAwake"); }
  void OnLevelStart() override { heard.push_back("OnLevelStart"); }
  void OnLevelPause() override { heard.push_back("OnLevelPause"); }
  void OnLevelResume() override { heard.push_back("OnLevelResume"); }
  void OnLevelWin() override { heard.push_back("OnLevelWin"); }
  void OnLevelLose() override { heard.push_back("OnLevelLose"); }
  void OnLevelComplete() override { heard.push_back("OnLevelComplete"); }
};

class GameManagerLevelHandlersTest : public testing::Test {
 protected:
  // Declared first because the two references below are initialised from it, and members are
  // initialised in declaration order.
  Scene scene;
  LevelManager& level = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  RecordingGameManager& game =
      scene.CreateObject("Game Manager").AddComponent<RecordingGameManager>();
};

// The first CompleteLevel follows a loss and brings no OnLevelChange; the second follows a win, so
// OnLevelChange comes between OnLevelComplete and OnLevelInit.
TEST_F(GameManagerLevelHandlersTest, EachEventReachesItsNamesake) {
  scene.RunFrame(kFrame);
  level.StartLevel();
  level.PauseLevel();
  level.ResumeLevel();
  level.UpdateProgress(0.5f);
  level.LoseLevel();
  level.CompleteLevel();
  level.StartLevel();
  level.WinLevel();
  level.CompleteLevel();
  EXPECT_EQ(game.heard,
            (std::vector<std::string>{
                "OnLevelInit", "OnLevelAwake", "OnLevelStart", "OnLevelPause", "OnLevelResume",
                "OnProgressChange", "OnLevelLose", "OnLevelComplete", "OnLevelInit", "OnLevelAwake",
                "OnLevelStart", "OnLevelWin", "OnLevelComplete", "OnLevelChange", "OnLevelInit"}));
  EXPECT_EQ(GameManager::Instance(scene), &game);
}

// Two Initialize calls leave one entry: the first falls while disabled, and a double subscription
// would record the second twice.
TEST_F(GameManagerLevelHandlersTest, DisablingUnsubscribesAndEnablingDoesNotDoubleUp) {
  game.SetEnabled(false);
  level.Initialize();
  EXPECT_TRUE(game.heard.empty());
  game.SetEnabled(true);
  level.Initialize();
  EXPECT_EQ(game.heard, std::vector<std::string>{"OnLevelInit"});
}

TEST_F(GameManagerLevelHandlersTest, OutlivingTheLevelManagerIsSafe) {
  scene.Destroy(level.Object());
  scene.RunFrame(kFrame);
  // Toggling runs the unsubscribe and subscribe paths with no level manager present.
  game.SetEnabled(false);
  game.SetEnabled(true);
  EXPECT_TRUE(game.heard.empty());
}

TEST(GameManagerWithoutLevelTest, EnablesWithoutALevelManager) {
  Scene scene;
  auto& game = scene.CreateObject("Game Manager").AddComponent<RecordingGameManager>();
  scene.RunFrame(kFrame);
  game.SetEnabled(false);
  EXPECT_TRUE(game.heard.empty());
}

}  // namespace
}  // namespace sj
