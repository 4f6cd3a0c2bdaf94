#include "content/levels/level_check.h"

#include <ostream>
#include <string>

#include "content/levels/enemy_kind.h"
#include "content/levels/level_template.h"
#include "platform/core/log.h"

namespace sj {
namespace {

constexpr std::string_view kSpecialSet = "occasional";

std::string Plural(int count, std::string_view word) {
  std::string text = std::to_string(count) + " ";
  if (count == 1) return text + std::string(word);
  if (word.ends_with("y")) return text + std::string(word.substr(0, word.size() - 1)) + "ies";
  return text + std::string(word) + "s";
}

}  // namespace

int CheckLevels(const std::filesystem::path& assetsFolder, std::ostream& out) {
  Log log;
  log.SetStderr(false);
  int problems = 0;
  log.AddSink([&](LogLevel level, std::string_view line) {
    if (level < LogLevel::Warning) return;
    ++problems;
    out << LogLevelName(level) << ": " << line << "\n";
  });
  const EnemyRoster roster = LoadEnemyRoster(assetsFolder / "enemies", log);
  out << "enemies: " << Plural(static_cast<int>(roster.Kinds.size()), "kind") << "\n";
  const LevelLoadContext context{assetsFolder, roster.KindNames(), nullptr};
  std::vector<std::string_view> sets(kLevelSetNames.begin(), kLevelSetNames.end());
  sets.push_back(kSpecialSet);
  for (const std::string_view name : sets) {
    const LevelSet set = LoadLevelSet(assetsFolder / "levels" / name, log, context);
    out << "set " << name << ": " << Plural(static_cast<int>(set.Templates.size()), "template")
        << (set.UsesBuiltIn ? " (the built-in arena)" : "") << "\n";
    for (const LevelTemplateData& level : set.Templates)
      out << "  " << level.Name << ": " << Plural(static_cast<int>(level.Parts.size()), "part")
          << ", " << Plural(level.EnemyCount(), "enemy") << "\n";
  }
  out << (problems == 0 ? "levels: no problems" : "levels: " + Plural(problems, "problem"))
      << std::endl;
  return problems;
}

}  // namespace sj
