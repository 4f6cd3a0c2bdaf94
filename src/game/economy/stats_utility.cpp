/*
 * Derives its numbers from the tuning fields and the argument alone, so calls keep no state and
 * may come in any order. Damage follows from health: what an enemy deals is its own health spread
 * over playerHitToKillCount, and what the player deals is player health over enemyHitToKillCount.
 * Enemy health climbs in blocks of levels while player health grows with each upgrade, and the
 * bonus methods subtract neighbouring upgrades on these curves.
 */
#include "game/economy/stats_utility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/economy/incremental_manager.h"

namespace sj {

namespace {
// Integer division makes the plateau: with step 4, levels 1 to 4 give 0 and level 5 gives 1.
// Widening first keeps level - 1 from overflowing at the lowest int.
float Blocks(int level, int step) {
  return static_cast<float>((static_cast<std::int64_t>(level) - 1) / std::max(1, step));
}
}  // namespace

float StatsUtility::GetEnemyHealth(int level) const {
  return RoundHalfEven(startHealth * std::pow(healthIncreaseRatio, Blocks(level, levelStep)));
}

float StatsUtility::GetEnemyDamage(int level) const {
  // The added 1 makes the hits exceed the health: 100 gives 101 / 3, rounded up to 34, and three
  // hits deal 102.
  return std::ceil((GetEnemyHealth(level) + 1.f) / static_cast<float>(std::max(1, playerHitToKillCount)));
}

float StatsUtility::GetPlayerHealth(int upgrade) const {
  // Float division, unlike Blocks, so upgrades inside a block count too: upgrade 2 of 4 gives 100
  // * 2^0.5, rounded to 141.
  return RoundHalfEven(startHealth * std::pow(healthIncreaseRatio, static_cast<float>(upgrade) /
                                                                       static_cast<float>(std::max(1, levelStep))));
}

float StatsUtility::GetPlayerDamage(int upgrade) const {
  return GetPlayerHealth(upgrade) / static_cast<float>(std::max(1, enemyHitToKillCount));
}

float StatsUtility::GetUpgradeCost(int upgrade) const {
  return upgradeStartCost * std::pow(upgradeCostIncreaseRatio, static_cast<float>(upgrade) - 1.f);
}

bool StatsUtility::IsUpgradeAvailable(int upgrade, int gameLevel) const {
  return static_cast<std::int64_t>(gameLevel) + upgradeLimitOffset >= upgrade;
}

float StatsUtility::GetArmLength(int upgrade) const {
  return minArmLength + 1.f -
         (maxArmLength - minArmLength) / (static_cast<float>(upgrade) / armGrowthRate + 1.f);
}

float StatsUtility::GetDamageUpgradeBonus(int upgrade) const {
  return GetPlayerDamage(upgrade) - GetPlayerDamage(upgrade - 1);
}
float StatsUtility::GetHealthUpgradeBonus(int upgrade) const {
  return GetPlayerHealth(upgrade) - GetPlayerHealth(upgrade - 1);
}
float StatsUtility::GetArmLengthUpgradeBonus(int upgrade) const {
  return GetArmLength(upgrade) - GetArmLength(upgrade - 1);
}

float StatsUtility::GetLevelGold(int level) const {
  const float q = Blocks(level, levelStep);
  const float r = upgradeCostIncreaseRatio;
  if (r == 1.f) return upgradeStartCost * 3.f;  // the geometric sum's limit: levelStep equal prices
  // Three times the average of levelStep consecutive prices: at level 1 the defaults sum 10 + 20 +
  // 40 + 80 = 150, giving 112.5.
  return upgradeStartCost * (std::pow(r, q) - std::pow(r, q + static_cast<float>(levelStep))) /
         (1.f - r) * 3.f / static_cast<float>(std::max(1, levelStep));
}

}  // namespace sj
