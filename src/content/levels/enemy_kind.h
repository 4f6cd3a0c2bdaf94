// The enemy kinds: each kind of enemy boxer as data read from assets/enemies/ (one file per kind:
// its health against the level's, size, colours and its brain's tuning), and the tiers ("SuperEasy" .. "Boss") that name the kinds
// a level spawn of that tier may become. The roster picks from the tiers; enemy_kind_templates.h
// turns each kind into a boxer template.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/prefabs/boxer_templates.h"
#include "content/prefabs/enemy_brain.h"
#include "content/levels/level_template.h"

namespace sj {

class Log;

struct EnemyKindData {
  std::string Name;  // also the name of its boxer template
  std::string Source;
  // On the economy's enemy health for the level (the brain's glove damage has its own
  // DamageMultiplier in Brain).
  float HealthModifier = 1.f;
  float Size = 1.f;  // the boxer's uniform scale
  BoxerLook Look = EnemyBoxerLook();
  EnemyBrainTuning Brain;
};

struct EnemyRoster {
  std::vector<EnemyKindData> Kinds;
  // The kinds of each tier, by EnemyTier; never empty after LoadEnemyRoster.
  std::array<std::vector<std::string>, kEnemyTierNames.size()> Tiers;
  int Rejected = 0;  // files left out

  const EnemyKindData* Find(std::string_view name) const;
  std::vector<std::string> KindNames() const;
  const std::vector<std::string>& TierKinds(EnemyTier tier) const {
    return Tiers[static_cast<std::size_t>(tier)];
  }
};

inline constexpr std::string_view kEnemyTiersFile = "tiers.json";

std::optional<EnemyKindData> ParseEnemyKind(std::string_view json, std::string_view source,
                                            Log& log);
// The tiers file: every tier names one or more of `kinds`. False (logged) when it is unusable.
bool ParseEnemyTiers(std::string_view json, std::string_view source,
                     const std::vector<std::string>& kinds, Log& log, EnemyRoster& out);

// Every kind file of `folder` (file-name order), then its tiers file. With no kind left, the
// built-in enemy stands in; a tier left empty takes the built-in enemy too; each says so.
EnemyRoster LoadEnemyRoster(const std::filesystem::path& folder, Log& log);
std::filesystem::path EnemyKindDirectory();

// The enemy of the sandbox, for when no file can be used.
EnemyKindData BuiltInEnemyKind();

}  // namespace sj
