/*
 * Settles which folder game data is read from and keeps that choice for the whole process.
 * AssetsDirectory tests the folder stored by UseAssetsDirectory first and otherwise runs the
 * default search once, keeping the result in a static. A folder given after that search has run
 * therefore still wins on later calls.
 */
#include "platform/core/assets_directory.h"

#include <SDL.h>

#include <optional>
#include <system_error>

#include "platform/core/log.h"

namespace sj {

namespace fs = std::filesystem;

namespace {

// Set by the app from --assets before anything reads the folder.
std::optional<fs::path>& GivenDirectory() {
  // A local static is built on first use, so the order in which other files set up their globals
  // does not matter.
  static std::optional<fs::path> given;
  return given;
}

fs::path ExecutableDirectory() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path directory(base);
  // SDL hands over ownership of the string, so it is freed once the path has copied it.
  SDL_free(base);
  return directory;
}

}  // namespace

std::vector<fs::path> AssetCandidates(const AssetSearch& search) {
  std::vector<fs::path> candidates;
  if (!search.ExecutableDirectory.empty()) {
    candidates.push_back((search.ExecutableDirectory / "assets").lexically_normal());
    // Normalising works on the text alone: /opt/game/bin/ with ../share/springjab/assets gives
    // /opt/game/share/springjab/assets.
    if (!search.InstalledFromExecutable.empty())
      candidates.push_back((search.ExecutableDirectory / search.InstalledFromExecutable).lexically_normal());
  }
  if (!search.SourceTree.empty()) candidates.push_back(search.SourceTree.lexically_normal());
  return candidates;
}

fs::path FindAssetsDirectory(const AssetSearch& search) {
  const std::vector<fs::path> candidates = AssetCandidates(search);
  std::error_code error;
  // With an error code, is_directory answers false instead of throwing, so a place that cannot be
  // examined is passed over.
  for (const fs::path& candidate : candidates)
    if (fs::is_directory(candidate, error)) return candidate;
  return candidates.empty() ? fs::path() : candidates.back();
}

AssetSearch DefaultAssetSearch() {
  AssetSearch search;
  search.ExecutableDirectory = ExecutableDirectory();
  search.InstalledFromExecutable = SPRINGJAB_INSTALLED_ASSETS_DIR;
  search.SourceTree = SPRINGJAB_SOURCE_ASSETS_DIR;
  return search;
}

const fs::path& AssetsDirectory() {
  if (const std::optional<fs::path>& given = GivenDirectory()) return *given;
  static const fs::path found = FindAssetsDirectory(DefaultAssetSearch());
  return found;
}

bool UseAssetsDirectory(const fs::path& directory, std::string& error) {
  std::error_code code;
  // Made absolute so that a later change of working directory cannot redirect it.
  const fs::path absolute = fs::absolute(directory, code).lexically_normal();
  if (code || !fs::exists(absolute, code)) {
    error = Concat("'", directory.string(), "' does not exist");
    return false;
  }
  if (!fs::is_directory(absolute, code)) {
    error = Concat("'", directory.string(), "' is not a folder");
    return false;
  }
  // Listing the folder is what the loaders do first; a folder without read access fails here.
  fs::directory_iterator listing(absolute, code);
  if (code) {
    error = Concat("'", directory.string(), "' cannot be read (", code.message(), ")");
    return false;
  }
  GivenDirectory() = absolute;
  return true;
}

}  // namespace sj
