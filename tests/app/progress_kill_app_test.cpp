// A run killed (SIGKILL, as a power cut would stop it) at any moment of a win, its award, a
// purchase or Continue leaves the store as before that step or as after it, never between: the
// next run starts on the level after the win with its award paid exactly once, and a purchase's
// coins and upgrade level are both there or both not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#include "app/app_options.h"
#include "app/app_support.h"
#include "game/core/progress_checkpoint.h"
#include "game/economy/incremental_manager.h"
#include "game/screens/powerup_button_behaviour.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// The bot's game from a fresh store: level 1 is won (the award paid), Continue, and on level
// 2's start screen the first upgrade is bought, all well inside these frames.
std::string Game(const std::string& dir) {
  return std::string(SPRINGJAB_BINARY) +
         " --headless --autoplay --seed 0 --frames 2400 --data-dir " + dir;
}

// The last number a line gave for the balance ("coins=N", "balance=N"); 0 before any.
int LastBalance(const std::string& text) {
  static const std::regex balance(R"((?:coins|balance)=(\d+))");
  int last = 0;
  const std::sregex_iterator end;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), balance); it != end; ++it)
    last = std::stoi((*it)[1]);
  return last;
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// What a run without a kill shows: the first win's award and the first purchase.
struct Reference {
  int Award = 0;
  std::string Upgrade;  // "strength", "health" or "stretch"
  int Price = 0;
  int Level = 0;  // the upgrade's level after it
};

const Reference& TheReference() {
  static const Reference reference = [] {
    Reference r;
    const std::string dir = test::MakeTempDir();
    std::string output;
    test::RunCommand(Game(dir), output);
    std::filesystem::remove_all(dir);
    std::smatch match;
    if (std::regex_search(output, match, std::regex(R"(award given: (\d+) coins)")))
      r.Award = std::stoi(match[1]);
    if (std::regex_search(output, match,
                          std::regex(R"(purchase: (\w+) bought price=(\d+) level=(\d+))"))) {
      r.Upgrade = match[1];
      r.Price = std::stoi(match[2]);
      r.Level = std::stoi(match[3]);
    }
    return r;
  }();
  return reference;
}

// What the store holds for the next run.
struct Stored {
  int Level = 0;
  int Coins = -1;
  int Upgrade = 0;  // the reference purchase's upgrade level
};

Stored ReadBack(const std::string& dir, const std::string& upgrade) {
  Stored stored;
  // The game's own reading: a short second run starts where the store says.
  std::string next;
  test::RunCommand(std::string(SPRINGJAB_BINARY) + " --headless --frames 5 --data-dir " + dir,
                   next);
  std::smatch match;
  if (std::regex_search(next, match, std::regex(R"(OnLevelInit level=(\d+))")))
    stored.Level = std::stoi(match[1]);
  if (std::regex_search(next, match, std::regex(R"(coins: balance=(\d+) stored=(\d+))")) &&
      match[1] == match[2])
    stored.Coins = std::stoi(match[2]);
  // No line names the upgrade levels: the store is read as the game reads it.
  Scene scene;
  scene.GetLog().SetStderr(false);
  scene.SetPrefs(PreferenceStore::Open(dir, scene.GetLog()));
  const auto& economy = scene.CreateObject("Economy").AddComponent<IncrementalManager>();
  for (UpgradeType type : {UpgradeType::Strength, UpgradeType::Health, UpgradeType::Stretch})
    if (upgrade == UpgradeTypeName(type)) stored.Upgrade = economy.UpgradeLevel(type);
  return stored;
}

struct KillCase {
  const char* point;
  // Kept in the store before any line said it: the award (its line comes with its screen) and
  // the purchase (its line comes after its commit).
  bool awardUnsaid;
  bool purchaseUnsaid;
  friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.point; }
};

const KillCase kKillCases[] = {
    {"win-committed", true, false},     {"award-shower", false, false},
    {"continue-start", false, false},   {"continue-advanced", false, false},
    {"purchase-start", false, false},   {"purchase-between", false, false},
    {"purchase-committed", false, true},
};

class ProgressKillTest : public testing::TestWithParam<KillCase> {};

TEST_P(ProgressKillTest, TheStoreHoldsTheWholeStepOrNoneOfIt) {
  const Reference& reference = TheReference();
  ASSERT_GT(reference.Award, 0) << "the reference run paid no award";
  ASSERT_FALSE(reference.Upgrade.empty()) << "the reference run bought nothing";
  const KillCase& c = GetParam();
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string output;
  test::RunCommand(Game(dir) + " --kill-at " + c.point, output);
  const auto killed = output.find(std::string("kill-at: ") + c.point + "\n");
  ASSERT_NE(killed, std::string::npos) << "never reached: " << output;
  EXPECT_EQ(output.find("summary: "), std::string::npos) << "the run ended there: " << output;
  const std::string said = output.substr(0, killed);
  ASSERT_EQ(Count(said, "purchase: "), 0) << said;
  ASSERT_EQ(Count(said, "award given: "), c.awardUnsaid ? 0 : 1) << said;

  const int coins = LastBalance(said) + (c.awardUnsaid ? reference.Award : 0) -
                    (c.purchaseUnsaid ? reference.Price : 0);
  const Stored stored = ReadBack(dir, reference.Upgrade);
  EXPECT_EQ(stored.Level, 2) << "level 1 was won: the store is one level up, never replaying it";
  EXPECT_EQ(stored.Coins, coins) << "the award paid once, the purchase whole or not at all";
  EXPECT_EQ(stored.Upgrade, c.purchaseUnsaid ? reference.Level : reference.Level - 1);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Points, ProgressKillTest, testing::ValuesIn(kKillCases),
                         [](const auto& info) {
                           std::string name = info.param.point;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(KillAtFlagTest, TakesEveryCheckpointOnlyAndHelpListsThem) {
  const std::string usage = AppUsage();
  for (std::string_view name : PROGRESS_CHECKPOINTS) {
    const std::string flag(name);
    const ParseResult parsed = ParseAppOptions({"--kill-at", flag});
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.killAt, flag);
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    EXPECT_TRUE(std::any_of(std::begin(kKillCases), std::end(kKillCases),
                            [&](const KillCase& c) { return flag == c.point; }))
        << flag << " has no kill case";
  }
  const ParseResult bad = ParseAppOptions({"--kill-at", "somewhere"});
  EXPECT_NE(bad.error.find("--kill-at needs one of win-committed"), std::string::npos) << bad.error;
  EXPECT_FALSE(ParseAppOptions({"--kill-at"}).error.empty());
}

}  // namespace
}  // namespace sj
