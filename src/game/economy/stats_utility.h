// A stand-alone balancing calculator with exponential curves, for trying other economies beside
// IncrementalManager's. Nothing in the game calls it; designers read its numbers.
#pragma once

#include "platform/core/component.h"

namespace sj {

class StatsUtility : public Component {
 public:
  int levelStep = 4;
  float healthIncreaseRatio = 2;
  float startHealth = 100;
  int playerHitToKillCount = 3;
  float upgradeStartCost = 10;
  float upgradeCostIncreaseRatio = 2;
  int upgradeLimitOffset = 4;
  int enemyHitToKillCount = 6;
  float minArmLength = 3;
  float maxArmLength = 30;
  float armGrowthRate = 50;

  float GetEnemyHealth(int level) const;
  float GetEnemyDamage(int level) const;
  float GetPlayerHealth(int upgrade) const;
  float GetPlayerDamage(int upgrade) const;
  float GetUpgradeCost(int upgrade) const;
  bool IsUpgradeAvailable(int upgrade, int gameLevel) const;
  float GetArmLength(int upgrade) const;
  float GetDamageUpgradeBonus(int upgrade) const;
  float GetHealthUpgradeBonus(int upgrade) const;
  float GetArmLengthUpgradeBonus(int upgrade) const;
  float GetLevelGold(int level) const;
};

}  // namespace sj
