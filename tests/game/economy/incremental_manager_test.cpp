// The upgrade economy's formulas in both variants, stored levels and absurd inputs.
#include <gtest/gtest.h>

#include <climits>

#include "game/levels/level_controller.h"
#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/economy/stats_utility.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// Gives each test its own scene with a single IncrementalManager in it. Upgrade levels, coins or a
// variant switched in one test therefore do not carry over to the next.
class EconomyTest : public ::testing::Test {
 protected:
  EconomyTest()
      : manager(scene.CreateObject("Incremental").AddComponent<IncrementalManager>()) {}
  // Must stay declared before manager: members are constructed in declaration order, and the
  // manager's initializer already creates an object in this scene.
  Scene scene;
  IncrementalManager& manager;
};

// One line of an expected table. The input is an upgrade level or a game level depending on the
// getter, as the failure message says with u, L or s.
struct Row {
  int at;
  float expected;
};

TEST_F(EconomyTest, FreshStoreStartsAtLevelOneWithNoCoins) {
  EXPECT_EQ(manager.StrengthLevel(), 1);
  EXPECT_EQ(manager.HealthLevel(), 1);
  EXPECT_EQ(manager.StretchLevel(), 1);
  EXPECT_EQ(manager.Coins(), 0);
  EXPECT_EQ(IncrementalManager::Instance(scene), &manager);
  // The first purchase, to level 2, costs the same 10 in both variants; the costs part ways from
  // level 3 on.
  for (bool economy : {false, true}) {
    manager.SetIsEconomyABTest(economy);
    EXPECT_FLOAT_EQ(manager.GetUpgradeCost(2), 10.f);
  }
}

TEST_F(EconomyTest, DefaultVariantTables) {
  // Health grows by 37.5 per level and ties round to the even number: level 2 is 137.5 and gives
  // 138, level 4 is 212.5 and gives 212.
  for (Row r : {Row{1, 100}, {2, 138}, {3, 175}, {4, 212}, {5, 250}, {9, 400}})
    EXPECT_FLOAT_EQ(manager.GetPlayerHealthForLevel(r.at), r.expected) << "health u=" << r.at;
  // Enemy health steps once per block of four levels, so both edges of a block are checked: 4
  // still gives 100 and 5 gives 250.
  for (Row r : {Row{1, 100}, {4, 100}, {5, 250}, {8, 250}, {9, 400}, {13, 550}})
    EXPECT_FLOAT_EQ(manager.GetEnemyHealth(r.at), r.expected) << "enemy health L=" << r.at;
  for (Row r : {Row{1, 34}, {4, 34}, {5, 84}, {9, 134}})
    EXPECT_FLOAT_EQ(manager.GetEnemyDamage(r.at), r.expected) << "enemy damage L=" << r.at;
  // Cost is 15 * u - 20. Level 1 is never bought, yet its -5 is pinned because it fits the reward
  // sums below.
  for (Row r : {Row{2, 10}, {3, 25}, {4, 40}, {5, 55}, {1, -5}})
    EXPECT_FLOAT_EQ(manager.GetUpgradeCost(r.at), r.expected) << "cost u=" << r.at;
  // The rewards equal three times the average cost over the block's four levels: (-5 + 10 + 25 +
  // 40) * 3 / 4 = 52.5 for levels 1 to 4.
  for (Row r : {Row{1, 52.5f}, {4, 52.5f}, {5, 232.5f}, {9, 412.5f}})
    EXPECT_FLOAT_EQ(manager.GetLevelRewardCoins(r.at), r.expected) << "reward L=" << r.at;
  // The expected damages equal a sixth of the rounded player health at the same level, cut to a
  // whole number: 100 gives 16, 138 gives 23, 250 gives 41.
  manager.SetStrengthLevel(1);
  EXPECT_EQ(manager.GetPlayerDamage(), 16);
  manager.SetStrengthLevel(2);
  EXPECT_EQ(manager.GetPlayerDamage(), 23);
  manager.SetStrengthLevel(5);
  EXPECT_EQ(manager.GetPlayerDamage(), 41);
}

TEST_F(EconomyTest, EconomyVariantTables) {
  manager.SetIsEconomyABTest(true);
  for (Row r : {Row{1, 100}, {2, 103}, {3, 106}})
    EXPECT_FLOAT_EQ(manager.GetPlayerHealthForLevel(r.at), r.expected) << "health u=" << r.at;
  for (Row r : {Row{2, 10}, {3, 13}, {4, 16}, {5, 19}})
    EXPECT_FLOAT_EQ(manager.GetUpgradeCost(r.at), r.expected) << "cost u=" << r.at;
  // In this variant each level listed that is a multiple of four pays 20 and the others pay 10,
  // with no growth between levels 4 and 8.
  for (Row r : {Row{3, 10}, {4, 20}, {8, 20}, {9, 10}})
    EXPECT_FLOAT_EQ(manager.GetLevelRewardCoins(r.at), r.expected) << "reward L=" << r.at;
  EXPECT_FLOAT_EQ(manager.GetEnemyHealth(1), 100);
  EXPECT_FLOAT_EQ(manager.GetEnemyDamage(1), 34);
  EXPECT_FLOAT_EQ(manager.GetEnemyDamage(4), 35);
  for (Row r : {Row{1, 16}, {2, 17}, {10, 21}}) {
    manager.SetStrengthLevel(r.at);
    EXPECT_EQ(manager.GetPlayerDamage(), static_cast<int>(r.expected)) << "damage u=" << r.at;
  }
}

TEST_F(EconomyTest, LevelAwardFollowsTheCurrentLevel) {
  auto& levels = scene.CreateObject("Levels").AddComponent<LevelManager>();
  // The award is the reward cut to whole coins, not rounded: 52.5 pays 52, and 232.5 at level 5
  // pays 232.
  EXPECT_EQ(manager.GetLevelAward(), 52);
  levels.SetLevel(5);
  EXPECT_EQ(manager.GetLevelAward(), 232);
}

TEST_F(EconomyTest, UpgradeAvailabilityRunsAheadOfTheLevel) {
  // Pins the exact edge: with 1 as the second argument, 5 is still allowed and 6 is the first
  // value refused.
  EXPECT_TRUE(manager.IsUpgradeAvailable(5, 1));
  EXPECT_FALSE(manager.IsUpgradeAvailable(6, 1));
}

TEST_F(EconomyTest, ArmFactorFloorsAndFake) {
  auto& controller = scene.CreateObject("Controller").AddComponent<LevelController>();
  // With one part the factor is 5 - s * 2 / 15, so s = 15 gives 3 and s = 30 reaches the floor of
  // 1, where 45 stays.
  for (Row r : {Row{1, 4.8667f}, {15, 3}, {30, 1}, {45, 1}}) {
    manager.SetStretchLevel(r.at);
    EXPECT_NEAR(manager.GetPlayerArmK(), r.expected, 1e-3f) << "one part, s=" << r.at;
  }
  controller.PartsPerLevel = 4;
  // With four parts each stretch level takes 0.4 off 5: s = 1 gives 4.6, s = 10 reaches 1, and s =
  // 11 is held there.
  for (Row r : {Row{1, 4.6f}, {2, 4.2f}, {5, 3}, {10, 1}, {11, 1}}) {
    manager.SetStretchLevel(r.at);
    EXPECT_NEAR(manager.GetPlayerArmK(), r.expected, 1e-4f) << "parts, s=" << r.at;
  }
  manager.IsStretchFake = true;
  EXPECT_FLOAT_EQ(manager.GetPlayerArmK(), 1.f);
}

TEST_F(EconomyTest, WritesRaiseTheirEventsAndPersist) {
  int stats = 0, coins = 0;
  // The two level writes must raise the stats event once each and the coin write only the coin
  // event, hence the counts 2 and 1 below.
  manager.OnUpgradeStats.Subscribe([&] { ++stats; });
  manager.OnCoinsChange.Subscribe([&] { ++coins; });
  manager.SetHealthLevel(3);
  manager.SetStretchLevel(2);
  manager.SetCoins(-7);  // the balance is what the caller writes
  EXPECT_EQ(stats, 2);
  EXPECT_EQ(coins, 1);
  // Read straight from the scene's preferences, past the manager, to show that the setter wrote
  // the key itself.
  EXPECT_EQ(scene.Prefs().GetInt("Health"), 3);
  EXPECT_EQ(manager.Coins(), -7);
}

TEST_F(EconomyTest, AbsurdLevelsGiveWholeNonNegativeNumbers) {
  for (bool economy : {false, true}) {
    manager.SetIsEconomyABTest(economy);
    // Stored levels can be any int, so the extremes check that the formulas neither overflow into
    // negative results nor leave the arm factor's range of 1 to 5.
    for (int stored : {INT_MIN, -1000, 0, 1, 10000, 1 << 20, INT_MAX}) {
      manager.SetStrengthLevel(stored);
      manager.SetHealthLevel(stored);
      manager.SetStretchLevel(stored);
      EXPECT_GE(manager.GetPlayerHealth(), 1) << stored;
      EXPECT_GE(manager.GetPlayerDamage(), 0) << stored;
      float k = manager.GetPlayerArmK();
      EXPECT_TRUE(k >= 1.f && k <= 5.f) << stored;
    }
    // The step of 37 is one more than a multiple of four, so successive samples fall on every
    // position within a block of four levels.
    for (int level = 1; level <= 10000; level += 37) {
      EXPECT_GE(manager.GetEnemyHealth(level), 100.f);
      EXPECT_GE(manager.GetEnemyDamage(level), 34.f);
      EXPECT_GT(manager.GetLevelRewardCoins(level), 0.f);
    }
    EXPECT_GT(manager.GetLevelRewardCoins(INT_MAX), 0.f);
  }
}

// Ties go to the even neighbour, truncation goes toward zero on both sides, a float too large for
// int saturates at INT_MAX, and NaN becomes 0.
TEST(EconomyNumbersTest, RoundingAndTruncation) {
  EXPECT_FLOAT_EQ(RoundHalfEven(2.5f), 2.f);
  EXPECT_FLOAT_EQ(RoundHalfEven(3.5f), 4.f);
  EXPECT_FLOAT_EQ(RoundHalfEven(-2.5f), -2.f);
  EXPECT_FLOAT_EQ(RoundHalfEven(137.5f), 138.f);
  EXPECT_EQ(TruncateToInt(52.9f), 52);
  EXPECT_EQ(TruncateToInt(-52.9f), -52);
  EXPECT_EQ(TruncateToInt(1e20f), INT_MAX);
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
}

TEST(StatsUtilityTest, ExponentialCurves) {
  Scene scene;
  auto& stats = scene.CreateObject("Stats").AddComponent<StatsUtility>();
  // These curves double where the manager's grow by a fixed amount: enemy health goes from 100 to
  // 200 one block later.
  EXPECT_FLOAT_EQ(stats.GetEnemyHealth(1), 100);
  EXPECT_FLOAT_EQ(stats.GetEnemyHealth(5), 200);
  EXPECT_FLOAT_EQ(stats.GetEnemyDamage(5), 67);
  EXPECT_FLOAT_EQ(stats.GetUpgradeCost(3), 40);
  EXPECT_FLOAT_EQ(stats.GetHealthUpgradeBonus(4), stats.GetPlayerHealth(4) - stats.GetPlayerHealth(3));
  // Three times the average price of the block: 10 * (1 + 2 + 4 + 8) * 3 / 4.
  EXPECT_FLOAT_EQ(stats.GetLevelGold(1), 112.5f);
}

}  // namespace
}  // namespace sj
