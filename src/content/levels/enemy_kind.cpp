#include "content/levels/enemy_kind.h"

#include "content/prefabs/colour_field.h"

#include <algorithm>

#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"

namespace sj {
namespace {

// Sane values (assets/enemies/README.md): a boxer of size 5 would not fit an arena, one of
// health 1e9 could never be beaten.
constexpr DataRange<float> HEALTH_MODIFIER_RANGE{0.1f, 20.f};
constexpr DataRange<float> SIZE_RANGE{0.5f, 3.f};
// The brain's: a speed of 0 would never close in, a chance above 1 means nothing.
constexpr DataRange<float> SPEED_RANGE{0.1f, 10.f};
constexpr DataRange<float> MULTIPLIER_RANGE{0.f, 20.f};
constexpr DataRange<float> CHANCE_RANGE{0.f, 1.f};
constexpr DataRange<float> STAMINA_LOSS_RANGE{0.f, 5.f};
constexpr DataRange<float> RECOVERY_RANGE{0.f, 1.f};
constexpr DataRange<float> REACH_RANGE{0.3f, 10.f};
constexpr DataLength NAME_LENGTH{1, 64};
constexpr DataLength TIER_KINDS{1, 16};

// The "brain" object: every member optional, the brain's defaults otherwise.
void ReadBrain(const DataField& brain, EnemyBrainTuning& tuning) {
  if (!brain.Present() || !brain.Object()) return;
  brain.KnownKeys({"speed", "damageMultiplier", "knockbackMultiplier", "hitDetectionChance",
                   "staminaLoss", "staminaRecovery", "hitRange", "keepCloseRange"},
                  UnknownKeys::Refuse);
  auto read = [&](std::string_view key, float& value, DataRange<float> range) {
    if (const auto number = brain[key].NumberOr(value, range)) value = *number;
  };
  read("speed", tuning.Speed, SPEED_RANGE);
  read("damageMultiplier", tuning.DamageMultiplier, MULTIPLIER_RANGE);
  read("knockbackMultiplier", tuning.KnockbackMultiplier, MULTIPLIER_RANGE);
  read("hitDetectionChance", tuning.HitDetectionChance, CHANCE_RANGE);
  read("staminaRecovery", tuning.StaminaRecoverLerpStep, RECOVERY_RANGE);
  read("hitRange", tuning.HitRange, REACH_RANGE);
  read("keepCloseRange", tuning.KeepCloseRange, REACH_RANGE);
  const DataField loss = brain["staminaLoss"];
  if (!loss.Present() || !loss.List({2, 2})) return;
  const auto least = loss[std::size_t{0}].Number(STAMINA_LOSS_RANGE);
  const auto most = loss[std::size_t{1}].Number(STAMINA_LOSS_RANGE);
  if (!least || !most) return;
  if (*least > *most) return loss.Error("expected [least, most] with least <= most");
  tuning.StaminaLossRange = {*least, *most};
}

}  // namespace

const EnemyKindData* EnemyRoster::Find(std::string_view name) const {
  for (const EnemyKindData& kind : Kinds)
    if (kind.Name == name) return &kind;
  return nullptr;
}

std::vector<std::string> EnemyRoster::KindNames() const {
  std::vector<std::string> names;
  for (const EnemyKindData& kind : Kinds) names.push_back(kind.Name);
  return names;
}

EnemyKindData BuiltInEnemyKind() {
  EnemyKindData kind;
  kind.Name = "Enemy";
  kind.Source = "(built in)";
  return kind;
}

std::optional<EnemyKindData> ParseEnemyKind(std::string_view json, std::string_view source,
                                            Log& log) {
  DataReader reader(std::string(source), "enemy kind left out");
  std::optional<EnemyKindData> result;
  if (reader.Parse(json) && reader.Root().Object()) {
    const DataField root = reader.Root();
    root.KnownKeys({"name", "healthModifier", "size", "brain", "colours", "note"},
                   UnknownKeys::Refuse);
    EnemyKindData kind;
    kind.Source = std::string(source);
    if (const auto name = root["name"].Text(NAME_LENGTH)) kind.Name = *name;
    if (const auto health = root["healthModifier"].NumberOr(1.f, HEALTH_MODIFIER_RANGE))
      kind.HealthModifier = *health;
    if (const auto size = root["size"].NumberOr(1.f, SIZE_RANGE)) kind.Size = *size;
    ReadBrain(root["brain"], kind.Brain);
    const DataField colours = root["colours"];
    if (colours.Present() && colours.Object()) {
      colours.KnownKeys({"skin", "shorts", "gloves", "shoes", "trim"}, UnknownKeys::Refuse);
      ColourOr(colours["skin"], kind.Look.Skin);
      ColourOr(colours["shorts"], kind.Look.Shorts);
      ColourOr(colours["gloves"], kind.Look.Gloves);
      ColourOr(colours["shoes"], kind.Look.Shoes);
      ColourOr(colours["trim"], kind.Look.Trim);
    }
    if (!reader.Failed()) result = std::move(kind);
  }
  reader.LogTo(log);
  return result;
}

bool ParseEnemyTiers(std::string_view json, std::string_view source,
                     const std::vector<std::string>& kinds, Log& log, EnemyRoster& out) {
  DataReader reader(std::string(source), "tiers left out");
  decltype(out.Tiers) tiers;
  if (reader.Parse(json) && reader.Root().Object()) {
    const DataField root = reader.Root();
    root.KnownKeys({"SuperEasy", "Easy", "Medium", "Hard", "Boss", "note"}, UnknownKeys::Refuse);
    const std::vector<std::string_view> known(kinds.begin(), kinds.end());
    for (std::size_t t = 0; t < kEnemyTierNames.size(); ++t) {
      const DataField list = root[kEnemyTierNames[t]];
      if (!list.List(TIER_KINDS)) continue;
      for (const DataField& item : list.Items()) {
        const auto name = item.Text(NAME_LENGTH);
        if (!name) continue;
        if (std::find(kinds.begin(), kinds.end(), *name) == kinds.end()) {
          std::string problem = Concat("names no enemy kind \"", *name, "\"");
          if (const std::string_view close = ClosestName(*name, known); !close.empty())
            problem += Concat(" (did you mean ", close, "?)");
          item.Error(problem);
          continue;
        }
        tiers[t].push_back(*name);
      }
    }
  }
  reader.LogTo(log);
  if (reader.Failed() || !reader.Root().Present()) return false;
  out.Tiers = std::move(tiers);
  return true;
}

EnemyRoster LoadEnemyRoster(const std::filesystem::path& folder, Log& log) {
  EnemyRoster roster;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".json" && entry.path().filename() != kEnemyTiersFile)
      files.push_back(entry.path());
  if (error) log.Error(Concat(DataFileName(folder), ": cannot be listed (", error.message(), ")"));
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string problem;
    const auto text = ReadDataFile(file, problem);
    std::optional<EnemyKindData> kind;
    if (!text)
      log.Error(Concat(DataFileName(file), ": ", problem, "; enemy kind left out"));
    else
      kind = ParseEnemyKind(*text, DataFileName(file), log);
    if (kind && roster.Find(kind->Name)) {
      log.Error(Concat(DataFileName(file), ": name: \"", kind->Name,
                       "\" is taken by an earlier kind; enemy kind left out"));
      kind.reset();
    }
    if (kind)
      roster.Kinds.push_back(std::move(*kind));
    else
      ++roster.Rejected;
  }
  if (roster.Kinds.empty()) {
    log.Warning(Concat(DataFileName(folder), ": no enemy kind could be used; the built-in enemy stands in"));
    roster.Kinds.push_back(BuiltInEnemyKind());
  }

  const std::filesystem::path tiersFile = folder / kEnemyTiersFile;
  std::string problem;
  const auto text = ReadDataFile(tiersFile, problem);
  if (!text)
    log.Error(Concat(DataFileName(tiersFile), ": ", problem, "; tiers left out"));
  else if (!ParseEnemyTiers(*text, DataFileName(tiersFile), roster.KindNames(), log, roster))
    roster.Rejected++;
  for (std::size_t t = 0; t < roster.Tiers.size(); ++t) {
    if (!roster.Tiers[t].empty()) continue;
    log.Warning(Concat(DataFileName(tiersFile), ": ", kEnemyTierNames[t], ": no kind; ",
                       roster.Kinds.front().Name, " stands in"));
    roster.Tiers[t].push_back(roster.Kinds.front().Name);
  }
  return roster;
}

std::filesystem::path EnemyKindDirectory() { return AssetsDirectory() / "enemies"; }

}  // namespace sj
