#include "game/generation/scene_object_chance_array_asset.h"

#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"

namespace sj {
namespace {

constexpr DataRange<std::int32_t> CHANCE_RANGE{0, 100};
constexpr DataLength ENTRIES_COUNT{1, 32};
constexpr DataLength NAME_LENGTH{1, 64};
constexpr DataLength TEMPLATE_NAME_LENGTH{1, 128};
constexpr std::int64_t FULL_TABLE = 100;

}  // namespace

ChanceTableData ParseChanceTable(std::string_view json, std::string_view source, Log& log) {
  ChanceTableData table;
  table.Source = std::string(source);
  DataReader reader(table.Source, "chance table left empty");
  if (reader.Parse(json) && reader.Root().Object()) {
    reader.SetOutcome("entry left out");
    const DataField root = reader.Root();
    root.KnownKeys({"name", "entries", "note"});
    if (const auto name = root["name"].TextOr(std::string(), NAME_LENGTH)) table.Name = *name;
    std::int64_t total = 0;
    if (root["entries"].List(ENTRIES_COUNT)) {
      for (const DataField& item : root["entries"].Items()) {
        if (!item.Object()) continue;
        item.KnownKeys({"template", "chance", "note"});
        const auto name = item["template"].Text(TEMPLATE_NAME_LENGTH);
        const auto chance = item["chance"].Number(CHANCE_RANGE);
        if (!name || !chance) continue;
        table.Entries.push_back({*name, *chance, item.Path()});
        total += *chance;
      }
    }
    if (!table.Entries.empty() && total != FULL_TABLE)
      root["entries"].Warning(
          total < FULL_TABLE
              ? Concat("chances add up to ", total, ", not 100: the last entry takes the rest")
              : Concat("chances add up to ", total,
                       ", not 100: what lies past 100 is never drawn"));
  }
  reader.LogTo(log);
  return table;
}

ChanceTableData LoadChanceTable(const std::filesystem::path& file, Log& log) {
  std::string problem;
  const std::optional<std::string> text = ReadDataFile(file, problem);
  if (!text) {
    log.Error(Concat(DataFileName(file), ": ", problem, "; chance table left empty"));
    ChanceTableData empty;
    empty.Source = DataFileName(file);
    return empty;
  }
  return ParseChanceTable(*text, DataFileName(file), log);
}

SceneObjectChanceArrayAsset ResolveChanceTable(const ChanceTableData& data,
                                               const TemplateRegistry& templates, Log& log) {
  SceneObjectChanceArrayAsset asset;
  asset.Name = data.Name;
  for (const ChanceTableData::Entry& entry : data.Entries) {
    if (const ObjectTemplate* found = templates.Find(entry.Template)) {
      asset.ChanceArray.ObjectChanceEntries.push_back({found, entry.Chance});
      continue;
    }
    log.Warning(Concat(data.Source, ": ", entry.Field, ".template: names no template \"",
                       entry.Template, "\"; entry left out"));
  }
  return asset;
}

}  // namespace sj
