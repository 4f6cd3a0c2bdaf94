// Where the game's data folder (assets/) is at run time, so a moved or installed build finds its
// data and a changed copy of it can be tried without rebuilding (--assets DIR). The loaders of
// shipped data (glove kinds, clips, sounds, camera shakes) start from AssetsDirectory().
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sj {

// Rules of the lookup:
// - The folder the app was given (UseAssetsDirectory, from --assets) comes first. Otherwise the
//   places of the search are tried in order: assets/ beside the executable; the install
//   prefix's share/springjab/assets, reached from the executable's folder so that a moved
//   prefix still works; the source tree the binary was built from (a development build).
// - The first place that is a folder wins. When none is, the last place is used, so the
//   loaders' error lines name a real path; the app warns once at start-up.
// - The app calls UseAssetsDirectory once at start-up, before any scene is built; all other
//   code only reads.

struct AssetSearch {
  std::filesystem::path ExecutableDirectory;  // empty: unknown
  std::filesystem::path InstalledFromExecutable;  // e.g. ../share/springjab/assets; empty: none
  std::filesystem::path SourceTree;  // the checkout's assets/; empty: none
};

// The places of a search in the order they are tried; empty ones are left out.
std::vector<std::filesystem::path> AssetCandidates(const AssetSearch& search);
// The first candidate that is a folder; the last candidate when none is (empty without any).
std::filesystem::path FindAssetsDirectory(const AssetSearch& search);
// This executable's search: its own folder, and the install layout and source tree it was
// built with.
AssetSearch DefaultAssetSearch();

// The assets folder of this run: the one given, else the default search's (found once).
const std::filesystem::path& AssetsDirectory();
// Makes directory the assets folder of this run. False with a reason, and nothing changed, when
// it is missing, is not a folder or cannot be read.
bool UseAssetsDirectory(const std::filesystem::path& directory, std::string& error);

}  // namespace sj
