#include "game/economy/incremental_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "game/core/level_settings.h"
#include "game/core/level_manager.h"
#include "game/core/progress_checkpoint.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {

float RoundHalfEven(float value) {
  if (!std::isfinite(value)) return value;
  float floor = std::floor(value);
  float diff = value - floor;
  if (diff > 0.5f) return floor + 1;
  if (diff < 0.5f) return floor;
  return std::fmod(floor, 2.f) == 0.f ? floor : floor + 1;
}

// Drops the fraction towards zero, 2.9 to 2 and -2.9 to -2. Casting NaN or a float outside the int
// range is undefined in C++, so those are settled before the cast.
int TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kMax = 2147483520.f;  // the largest float below 2^31
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= -kMax) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int IncrementalManager::Stored(const std::string& key, int fallback) const {
  return GetScene().Prefs().GetInt(key, fallback);
}

// Committed at once: coins and upgrades are what the player paid for, and a closed window or
// a killed process must not take them back.
void IncrementalManager::Store(const std::string& key, int value) {
  PreferenceStore& store = GetScene().Prefs();
  store.SetInt(key, value);
  store.Flush();
}

int IncrementalManager::StrengthLevel() const { return Stored(strengthKey, 1); }
int IncrementalManager::HealthLevel() const { return Stored(healthKey, 1); }
int IncrementalManager::StretchLevel() const { return Stored(stretchKey, 1); }
int IncrementalManager::Coins() const { return Stored(coinsKey, 0); }

void IncrementalManager::SetStrengthLevel(int level) {
  Store(strengthKey, level);
  OnUpgradeStats.Raise();
}
void IncrementalManager::SetHealthLevel(int level) {
  Store(healthKey, level);
  OnUpgradeStats.Raise();
}
void IncrementalManager::SetStretchLevel(int level) {
  Store(stretchKey, level);
  OnUpgradeStats.Raise();
}
void IncrementalManager::SetCoins(int coins) {
  Store(coinsKey, coins);
  OnCoinsChange.Raise();
}

int IncrementalManager::UpgradeLevel(UpgradeType type) const {
  switch (type) {
    case UpgradeType::Strength: return StrengthLevel();
    case UpgradeType::Health: return HealthLevel();
    case UpgradeType::Stretch: return StretchLevel();
  }
  // Reached for a value that no case names; it counts as level 1, like an upgrade never stored.
  return 1;
}

void IncrementalManager::SetUpgradeLevel(UpgradeType type, int level) {
  switch (type) {
    case UpgradeType::Strength: SetStrengthLevel(level); break;
    case UpgradeType::Health: SetHealthLevel(level); break;
    case UpgradeType::Stretch: SetStretchLevel(level); break;
  }
}

const std::string& IncrementalManager::UpgradeKey(UpgradeType type) const {
  switch (type) {
    case UpgradeType::Health: return healthKey;
    case UpgradeType::Stretch: return stretchKey;
    case UpgradeType::Strength: break;
  }
  return strengthKey;
}

// The coins and the level are one commit: a kill between two commits would take the coins and
// keep the upgrade back.
bool IncrementalManager::BuyUpgrade(UpgradeType type, int price) {
  Scene& scene = GetScene();
  PreferenceStore& store = scene.Prefs();
  ReachProgressCheckpoint(scene, checkpoint::PurchaseStart);
  const int level = UpgradeLevel(type) + 1;
  if (price != 0) store.SetInt(coinsKey, Coins() - price);
  ReachProgressCheckpoint(scene, checkpoint::PurchaseBetween);
  store.SetInt(UpgradeKey(type), level);
  const bool saved = store.Flush();
  ReachProgressCheckpoint(scene, checkpoint::PurchaseCommitted);
  if (price != 0) OnCoinsChange.Raise();
  OnUpgradeStats.Raise();
  return saved;
}

int IncrementalManager::PayLevelAward() {
  lastLevelAward = GetLevelAward();
  GetScene().Prefs().SetInt(coinsKey, Coins() + lastLevelAward);
  OnCoinsChange.Raise();
  return lastLevelAward;
}

// At least 1, because callers divide by it and take remainders with it.
int IncrementalManager::LevelStep() const { return std::max(1, levelStep); }

float IncrementalManager::GetPlayerHealthForLevel(int upgradeLevel) const {
  const float steps = static_cast<float>(upgradeLevel) - 1.f;
  if (isEconomyABTest)
    return RoundHalfEven(playerStartHealthABTest + playerHealthIncreaseRatioABTest * steps);
  // The division is done in floats, so health grows within a block of levels. With a start of 10,
  // a ratio of 5 and a step of 5, level 3 gives 10 + 5 * 0.4 = 12.
  return RoundHalfEven(startHealth + healthIncreaseRatio * (steps / static_cast<float>(LevelStep())));
}

float IncrementalManager::GetPlayerDamageForLevel(int upgradeLevel) const {
  // Damage comes from the health curve read at the strength level, so tuning health moves damage
  // too. The quotient stays fractional here; GetPlayerDamage cuts it to a whole number.
  return GetPlayerHealthForLevel(upgradeLevel) / static_cast<float>(std::max(1, enemyHitToKillCount));
}

// A stored upgrade level below 1 is damaged data: the player's numbers treat it as level 1 so
// that health and damage stay whole and positive.
int IncrementalManager::GetPlayerHealth() const {
  return std::max(0, TruncateToInt(GetPlayerHealthForLevel(std::max(1, HealthLevel()))));
}

int IncrementalManager::GetPlayerDamage() const {
  return std::max(0, TruncateToInt(GetPlayerDamageForLevel(std::max(1, StrengthLevel()))));
}

float IncrementalManager::GetPlayerArmK() const {
  if (IsStretchFake) return 1.f;
  const LevelSettings* controller = FindLevelSettings(GetScene());
  const float d = controller && controller->PartsPerLevel > 1 ? 10.f : 30.f;
  // t reaches 1 at stretch level d, so the result falls from 5 towards 1 and then stays there.
  // With d at 10, level 5 gives 5 - 4 * 0.5 = 3. Missing level settings count as the slower case,
  // 30.
  const float t = std::clamp(static_cast<float>(StretchLevel()) / d, 0.f, 1.f);
  return 5.f + (1.f - 5.f) * t;
}

float IncrementalManager::GetEnemyHealth(int level) const {
  if (isEconomyABTest)
    return RoundHalfEven(enemyStartHealthABTest +
                         enemyHealthIncreaseRatioABTest * (static_cast<float>(level) - 1.f));
  // Whole-number division makes enemy health rise in jumps: with a step of 5, levels 1 to 5 share
  // one value and level 6 starts the next. The 64-bit type keeps level - 1 from overflowing at the
  // smallest int.
  const std::int64_t blocks = (static_cast<std::int64_t>(level) - 1) / LevelStep();
  return RoundHalfEven(startHealth + healthIncreaseRatio * static_cast<float>(blocks));
}

float IncrementalManager::GetEnemyDamage(int level) const {
  // Adding 1 and rounding up makes playerHitToKillCount hits exceed the enemy health of the same
  // level: health 10 and 3 hits give 4 per hit, 12 in all.
  return std::ceil((GetEnemyHealth(level) + 1.f) / static_cast<float>(std::max(1, playerHitToKillCount)));
}

float IncrementalManager::DefaultVariantUpgradeCost(int upgradeLevel) const {
  // Level 2 costs exactly upgradeStartCost and each level above it adds one ratio.
  return upgradeStartCost + upgradeCostIncreaseRatio * (static_cast<float>(upgradeLevel) - 2.f);
}

float IncrementalManager::GetUpgradeCost(int upgradeLevel) const {
  if (isEconomyABTest)
    return upgradeStartCostABTest +
           upgradeCostIncreaseRatioABTest * (static_cast<float>(upgradeLevel) - 2.f);
  return DefaultVariantUpgradeCost(upgradeLevel);
}

bool IncrementalManager::IsUpgradeAvailable(int upgradeLevel, int gameLevel) const {
  // With an offset of 2, game level 5 allows upgrade levels up to 7. The sum is widened first so
  // that a very high game level does not overflow.
  return static_cast<std::int64_t>(gameLevel) + upgradeLimitOffset >= upgradeLevel;
}

float IncrementalManager::GetLevelRewardCoins(int level) const {
  const int step = LevelStep();
  // Every level divisible by the step pays 20, so with a step of 1 all of them do.
  if (isEconomyABTest) return level % step == 0 ? 20.f : 10.f;
  // Three times the average price over the block of upgrade levels that holds this level.
  const std::int64_t r = (static_cast<std::int64_t>(level) - 1) % step;
  // With a step of 5, level 7 gives r = 1 and first = 6, so the block is 6 to 10. Its average
  // price is the start cost plus 6 ratios, and the reward is three times that.
  const std::int64_t first = level - r;
  float sum = 0;
  // The counter is 64-bit because a block near the int limit can run past it; each value is
  // clamped back into range for the price call.
  for (std::int64_t k = first; k < first + step; ++k)
    sum += DefaultVariantUpgradeCost(static_cast<int>(std::clamp<std::int64_t>(
        k, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
  return sum * 3.f / static_cast<float>(step);
}

int IncrementalManager::GetLevelAward() const {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  // Without a level manager, or with a level below 1, the award is that of level 1.
  const int level = levels ? std::max(1, levels->Level()) : 1;
  return std::max(0, TruncateToInt(GetLevelRewardCoins(level)));
}

float IncrementalManager::GetArmLength(int upgrade) const {
  // The subtracted part shrinks as upgrade grows, so with a positive armGrowthRate and
  // maxArmLength above minArmLength the length climbs quickly at first and then levels off. At
  // upgrade equal to armGrowthRate, half the span is subtracted.
  return minArmLength + 1.f -
         (maxArmLength - minArmLength) / (static_cast<float>(upgrade) / armGrowthRate + 1.f);
}

void IncrementalManager::LogTotal() const {
  const float start = isEconomyABTest ? upgradeStartCostABTest : upgradeStartCost;
  const float ratio = isEconomyABTest ? upgradeCostIncreaseRatioABTest : upgradeCostIncreaseRatio;
  std::ostringstream text;
  float totalReward = 0, totalCost = 0;
  for (int level = 1; level <= endLevel; ++level) {
    const float reward = GetLevelRewardCoins(level);
    totalReward += reward;
    // Each row adds the price of upgrade level + 1, so row 1 carries the start cost, which is what
    // GetUpgradeCost gives for level 2.
    totalCost += start + ratio * static_cast<float>(level - 1);
    text << "Level " << level << "; Reward : " << reward << "; Total reward : " << totalReward
         << "; Total upgrade cost : " << totalCost << ";\n";
  }
  GetLog().Info(text.str());
}

}  // namespace sj
