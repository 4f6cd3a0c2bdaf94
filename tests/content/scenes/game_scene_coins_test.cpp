// The coin screens inside the game scene: the validated switches keep the counter up, make every
// win pay and open the award and the start screen offer the upgrades (closing with it); and a run
// ended on the award's screen or killed the moment it wins keeps the award and the next level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/game_scene.h"
#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/coins/coins_award_panel.h"
#include "game/coins/coins_panel.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/win_panel.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

class GameSceneCoinsTest : public ::testing::Test {
 protected:
  GameSceneCoinsTest() {
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
  }
  ~GameSceneCoinsTest() override { std::filesystem::remove_all(directory); }

  // The game on the store in `directory`, at `level` with `coins`, on its start screen.
  static void Launch(Scene& scene, const std::string& directory, int level, int coins) {
    scene.GetLog().SetStderr(false);
    scene.SetPrefs(PreferenceStore::Open(directory, scene.GetLog()));
    BuildGameScene(scene, {.StartLevel = level});
    IncrementalManager::Instance(scene)->SetCoins(coins);
    Seconds(scene, 0.5f);
  }
  static void Seconds(Scene& scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) scene.RunFrame(1.f / 60.f);
  }
  // A touch starts the level, which is won at once: the win screen opens the award.
  static CoinsAwardPanel& WinIntoTheAward(Scene& scene) {
    PanelRegistry::Of(scene).Get<StartPanel>()->OnInputStart({270.f, 190.f});
    LevelManager::Instance(scene)->WinLevel();
    Seconds(scene, 0.5f);
    return *PanelRegistry::Of(scene).Get<CoinsAwardPanel>();
  }
  int StoredCoins() {
    Log quiet;
    quiet.SetStderr(false);
    Scene next;
    next.SetPrefs(PreferenceStore::Open(directory.string(), quiet));
    return next.CreateObject("Economy").AddComponent<IncrementalManager>().Coins();
  }

  std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                    ("springjab_game_coins_" + std::to_string(::getpid()));
};

TEST_F(GameSceneCoinsTest, TheValidatedSwitchesOpenTheCounterTheUpgradesAndTheAward) {
  Scene scene;
  Launch(scene, directory.string(), 3, 40);
  PanelRegistry& panels = PanelRegistry::Of(scene);
  CoinsPanel& counter = *panels.Get<CoinsPanel>();
  EXPECT_TRUE(counter.IsOpen()) << "ShowCoins keeps the counter up";
  EXPECT_TRUE(panels.Get<IncrementalPanel>()->IsOpen()) << "with the start screen, from level 2";
  Seconds(scene, 1.5f);
  EXPECT_EQ(counter.CoinsText->Text(), "40");

  CoinsAwardPanel& award = WinIntoTheAward(scene);
  EXPECT_TRUE(panels.Get<WinPanel>()->IsOpen());
  EXPECT_TRUE(award.IsOpen());
  EXPECT_FALSE(panels.Get<IncrementalPanel>()->IsOpen()) << "the upgrades closed with the start";
  EXPECT_GT(award.LevelAward(), 0);
  Seconds(scene, 3.5f);
  EXPECT_EQ(counter.CoinsText->Text(), std::to_string(40 + award.LevelAward()))
      << "the counter rolls to the paid balance";
  EXPECT_TRUE(counter.IsOpen()) << "and stays up through the results";
}

TEST_F(GameSceneCoinsTest, TheAwardIsPaidAtTheWinAndClosingTheGameOnItsScreenKeepsIt) {
  int award = 0;
  {
    Scene scene;
    Launch(scene, directory.string(), 2, 5);
    CoinsAwardPanel& panel = WinIntoTheAward(scene);
    award = panel.LevelAward();
    EXPECT_GT(award, 0);
    EXPECT_EQ(IncrementalManager::Instance(scene)->Coins(), 5 + award) << "paid at the win";
    scene.Quit();
  }
  EXPECT_EQ(StoredCoins(), 5 + award);
}

TEST_F(GameSceneCoinsTest, ARunKilledTheMomentItWinsKeepsTheAwardAndTheNextLevel) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string dir = directory.string();
  EXPECT_EXIT(
      {
        Scene scene;
        Launch(scene, dir, 2, 5);
        PanelRegistry::Of(scene).Get<StartPanel>()->OnInputStart({270.f, 190.f});
        // Dies inside the frame of the win: no screen has shown the award yet.
        std::_Exit(LevelManager::Instance(scene)->WinLevel() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  Scene scene;
  scene.GetLog().SetStderr(false);
  scene.CreateObject("Economy").AddComponent<IncrementalManager>();
  const int award = TruncateToInt(IncrementalManager::Instance(scene)->GetLevelRewardCoins(2));
  EXPECT_EQ(StoredCoins(), 5 + award) << "the award of level 2, paid once";
  Log quiet;
  quiet.SetStderr(false);
  EXPECT_EQ(PreferenceStore::Open(dir, quiet)->GetInt(LevelTracker::LEVEL_KEY), 3);
}

}  // namespace
}  // namespace sj
