// Coins and upgrade levels are committed to the store the moment they change: a run killed right
// after an award or a purchase (no quit, no destructor) leaves them for the next run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/economy/incremental_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

TEST(IncrementalManagerStore, ARunKilledAfterAPurchaseLeavesItsCoinsAndLevels) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("springjab_coins_store_" + std::to_string(::getpid()));
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  // The child process buys and dies on the spot: only what was committed survives it.
  EXPECT_EXIT(
      {
        Scene run;
        run.GetLog().SetStderr(false);
        run.SetPrefs(PreferenceStore::Open(directory.string(), run.GetLog()));
        auto& economy = run.CreateObject("Economy").AddComponent<IncrementalManager>();
        economy.SetCoins(60);
        economy.SetCoins(economy.Coins() - 25);
        economy.SetUpgradeLevel(UpgradeType::Health, 3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  Log quiet;
  quiet.SetStderr(false);
  Scene next;
  next.SetPrefs(PreferenceStore::Open(directory.string(), quiet));
  auto& economy = next.CreateObject("Economy").AddComponent<IncrementalManager>();
  EXPECT_EQ(economy.Coins(), 35);
  EXPECT_EQ(economy.HealthLevel(), 3);
  EXPECT_EQ(economy.StrengthLevel(), 1);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace sj
