// A chance table of object templates kept as a data file (assets/levels/props/*.json), so that
// one table serves many objects placers. Loading is two steps: the file's bytes to names and
// chances (ParseChanceTable, no scene needed, so the level check sees bad tables), then the names
// to the scene's registered templates (ResolveChanceTable).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/generation/object_chance_array.h"

namespace sj {

class Log;

// Rules:
// - Nothing here throws or aborts: a bad entry is logged (file and field) and left out, a file
//   that cannot be read or parsed gives an empty table, and an empty table places nothing.
// - Chances are whole percents 0..100; a table that does not add up to 100 is read as the
//   placers draw it (the last entry takes any rest, what lies past 100 is never drawn) with a
//   warning.
struct ChanceTableData {
  struct Entry {
    std::string Template;
    std::int32_t Chance = 0;
    std::string Field;  // where it stands in the file ("entries[2]"), for later lines
  };
  std::string Source;  // the file, as log lines name it
  std::string Name;
  std::vector<Entry> Entries;
};

struct SceneObjectChanceArrayAsset {
  std::string Name;
  SceneObjectChanceArray ChanceArray;
};

ChanceTableData ParseChanceTable(std::string_view json, std::string_view source, Log& log);
// Reads the file first; a missing or unreadable file is one line and an empty table.
ChanceTableData LoadChanceTable(const std::filesystem::path& file, Log& log);

// The table's templates found in `templates` by name; a name with no template is a warning and
// its entry is left out.
SceneObjectChanceArrayAsset ResolveChanceTable(const ChanceTableData& data,
                                               const TemplateRegistry& templates, Log& log);

}  // namespace sj
