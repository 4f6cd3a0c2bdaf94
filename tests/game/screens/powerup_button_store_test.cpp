// A purchase whose save fails says so: the button prints the failure with what the run goes on
// with, never "bought", and the coins and the upgrade level stay together, both taken or
// neither.
#include "game/screens/powerup_button_behaviour.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/economy/incremental_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

// While it lives no file of the process can grow, as on a full disk; the game ignores the
// limit's signal, as a full disk sends none.
class FullDisk {
 public:
  FullDisk() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit none = previousLimit;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    sigaction(SIGXFSZ, &previousAction, nullptr);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct sigaction previousAction {};
  rlimit previousLimit{};
};

TEST(PowerupButtonStoreTest, AFailedSaveIsSaidAndNoPurchaseIsClaimed) {
  const fs::path directory =
      fs::temp_directory_path() / ("springjab_purchase_store_" + std::to_string(::getpid()));
  fs::remove_all(directory);
  {
    Scene scene;
    scene.GetLog().SetStderr(false);
    scene.SetPrefs(PreferenceStore::Open(directory.string(), scene.GetLog()));
    auto& economy = scene.CreateObject("Economy").AddComponent<IncrementalManager>();
    economy.SetCoins(10);
    auto& strength = scene.CreateObject("Strength").AddComponent<PowerupButtonBehaviour>();
    strength.Initialize(1);
    ASSERT_TRUE(strength.CanUpgrage());
    LogCapture capture(scene.GetLog());
    {
      FullDisk full;
      strength.OnUpgradeClick();
    }
    EXPECT_TRUE(capture.Contains("flushing")) << "the store says its failure";
    const std::string said = "purchase: strength not saved (the store could not be written)";
    EXPECT_TRUE(capture.Contains(said)) << testing::PrintToString(capture.Lines());
    EXPECT_FALSE(capture.Contains("bought"));
    const int coins = economy.Coins();
    const int level = economy.StrengthLevel();
    EXPECT_TRUE((coins == 0 && level == 2) || (coins == 10 && level == 1))
        << "coins=" << coins << " level=" << level;
    EXPECT_TRUE(capture.Contains(said + " price=10 level=" + std::to_string(level) +
                                 " balance=" + std::to_string(coins)))
        << "the line tells what the run goes on with";
  }
  fs::remove_all(directory);
}

}  // namespace
}  // namespace sj
