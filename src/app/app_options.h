// Command-line flags of the springjab executable, parsed into one struct. Unknown flags and bad
// values are errors with a message; --help prints the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sj {

struct AppOptions {
  bool headless = false;
  long long frames = -1;  // -1: run until the window closes (or the headless default)
  bool autoplay = false;
  std::optional<int> seed;
  std::optional<int> level;  // the game scene starts here (and stores it)
  std::string lang;  // a language of the platform's list; empty: the system's
  std::string dataDir;
  std::string assets;  // empty: found beside the executable (platform/core/assets_directory.h)
  std::string screenshot;
  std::string scene = "game";
  bool adsReady = true;  // --ads ready|none: whether the simulated adverts are available
  std::string input;
  int width = 540;
  int height = 960;
  // The 3D scene's multisampling and render scale; given, they are also stored for later runs.
  std::optional<int> msaa;
  std::optional<float> renderScale;
  bool help = false;
  bool checkLevels = false;  // load every level template and enemy kind, report, exit
  std::optional<std::string> cohort;  // the player's cohort, handed to the publisher SDK (stored)
  bool skinSelector = false;   // the skin selector screen over the game scene
  bool creator = false;        // the creator screen opens at once (also in release builds)
  std::string skinsSheet;      // write every skin's look of one arena to this PNG (windowed)
  std::string killAt;  // testers': SIGKILL at this progress checkpoint (development builds)
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the flags were fine
};

ParseResult ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();

}  // namespace sj
