#include "app/app.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "platform/prefs.h"
#include "platform/scene.h"

namespace sj {

int RunApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "springjab: %s\n", parsed.error.c_str());
    return 2;
  }
  const AppOptions& options = parsed.options;
  if (options.help) {
    std::fputs(AppUsage().c_str(), stdout);
    return 0;
  }
  Scene scene;
  scene.SetHeadless(true);
  std::string dir = options.dataDir.empty() ? PreferenceStore::DefaultDirectory() : options.dataDir;
  scene.SetPrefs(PreferenceStore::Open(dir, scene.GetLog()));
  if (options.seed) scene.GetRandom().InitState(*options.seed);
  long long frames = options.frames >= 0 ? options.frames : 600;
  for (long long i = 0; i < frames; ++i) scene.RunFrame(1.f / 60.f);
  scene.Quit();
  return 0;
}

}  // namespace sj
