// The single owner of the player's progression numbers: coins and the strength, health and
// stretch upgrade levels (stored), and every balancing formula (player and enemy health and
// damage, the arm factor, upgrade prices and availability, level rewards) in both variants.
// Boxers, the gloves, the coin award and the upgrade screen read it through Instance.
#pragma once

#include <string>

#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

enum class UpgradeType { Strength = 0, Health = 1, Stretch = 2 };

class IncrementalManager : public SingletonComponent<IncrementalManager> {
 public:
  // Tuning values (construction defaults; a scene may set others).
  int levelStep = 4;
  float healthIncreaseRatio = 150;
  float startHealth = 100;
  int playerHitToKillCount = 3;
  float upgradeStartCost = 10;
  float upgradeCostIncreaseRatio = 15;
  int upgradeLimitOffset = 4;
  int enemyHitToKillCount = 6;
  float minArmLength = 0;
  float maxArmLength = 1;
  float upgradeStartCostABTest = 10;
  float upgradeCostIncreaseRatioABTest = 3;
  float playerHealthIncreaseRatioABTest = 3;
  float playerStartHealthABTest = 100;
  float enemyHealthIncreaseRatioABTest = 1;
  float enemyStartHealthABTest = 100;
  float armGrowthRate = 10;
  int endLevel = 10;

  std::string strengthKey = "Strength";
  std::string healthKey = "Health";
  std::string stretchKey = "Stretch";
  std::string coinsKey = "Coins";

  // Fixes the arm factor at 1 whatever the stretch level.
  bool IsStretchFake = false;

  Event<> OnUpgradeStats;
  Event<> OnCoinsChange;

  // Stored values, read from and written to the preference store on every access; each setter
  // commits its one value at once.
  int StrengthLevel() const;
  void SetStrengthLevel(int level);
  int HealthLevel() const;
  void SetHealthLevel(int level);
  int StretchLevel() const;
  void SetStretchLevel(int level);
  int Coins() const;
  void SetCoins(int coins);
  int UpgradeLevel(UpgradeType type) const;
  void SetUpgradeLevel(UpgradeType type, int level);

  // A purchase: the price off the coins (none for a free level) and the upgrade one level up,
  // stored in one commit, then both events. False when the commit failed (the store said so in
  // the log): the values are then what the store could keep in memory, all of the purchase or
  // none of it, and nothing on disk changed.
  bool BuyUpgrade(UpgradeType type, int price);
  // A won level's award (GetLevelAward, read while Level() is still the won level) added to the
  // coins in the store's open transaction, uncommitted: the win's commit keeps it together with
  // the next level (LevelManager::OnLevelWinRecord). Raises OnCoinsChange; returns the award.
  int PayLevelAward();
  // The award the last PayLevelAward paid (0 before one): what the award screen shows.
  int LastLevelAward() const { return lastLevelAward; }

  bool IsEconomyABTest() const { return isEconomyABTest; }
  void SetIsEconomyABTest(bool value) { isEconomyABTest = value; }

  int GetPlayerHealth() const;
  int GetPlayerDamage() const;
  float GetPlayerArmK() const;
  float GetPlayerHealthForLevel(int upgradeLevel) const;
  float GetPlayerDamageForLevel(int upgradeLevel) const;
  float GetEnemyHealth(int level) const;
  float GetEnemyDamage(int level) const;
  // The price of reaching `upgradeLevel` (from the level below it).
  float GetUpgradeCost(int upgradeLevel) const;
  bool IsUpgradeAvailable(int upgradeLevel, int gameLevel) const;
  float GetLevelRewardCoins(int level) const;
  int GetLevelAward() const;
  float GetPlayerArmLength() const { return GetArmLength(StretchLevel()); }
  float GetArmLength(int upgrade) const;
  // Writes the balancing table for levels 1..endLevel to the log as one entry.
  void LogTotal() const;

 private:
  int Stored(const std::string& key, int fallback) const;
  void Store(const std::string& key, int value);
  const std::string& UpgradeKey(UpgradeType type) const;
  float DefaultVariantUpgradeCost(int upgradeLevel) const;
  int LevelStep() const;

  bool isEconomyABTest = false;
  int lastLevelAward = 0;
};

// Balancing numbers: halves round to the even neighbour; float to int truncates toward zero,
// saturating at the int range (NaN gives 0) so absurd stored levels never overflow.
float RoundHalfEven(float value);
int TruncateToInt(float value);

}  // namespace sj
