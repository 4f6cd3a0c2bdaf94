#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_options.h"
#include "app/kill_hook.h"
#include "app/render_preferences.h"
#include "app/skins_sheet.h"
#include "content/levels/level_check.h"
#include "content/scenes/scene_builder.h"
#include "game/economy/incremental_manager.h"
#include "platform/window/frame_driver.h"
#include "platform/core/assets_directory.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/render/render.h"
#include "platform/render/render_gl.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/devices/device_language.h"
#include "platform/window/window.h"

namespace sj {

namespace {

// The frame of headless runs, and of windowed runs that count frames or take a screenshot.
constexpr float kFixedStepSeconds = 1.f / 60.f;

SceneOptions ToSceneOptions(const AppOptions& options) {
  SceneOptions scene;
  scene.Name = options.scene;
  scene.Autoplay = options.autoplay;
  scene.Seed = options.seed;
  scene.Level = options.level;
  scene.InputScript = options.input;
  scene.AdvertsReady = options.adsReady;
  scene.SkinSelector = options.skinSelector;
  scene.Creator = options.creator;
  if (!options.skinsSheet.empty()) scene.Name = "game";
  return scene;
}

// One line naming the data folder in use, or, when none was found, where it was looked for.
void ReportAssets(Log& log) {
  const std::filesystem::path& assets = AssetsDirectory();
  std::error_code error;
  if (std::filesystem::is_directory(assets, error)) {
    log.Info(Concat("Assets: using ", assets.string()));
    return;
  }
  std::string places;
  for (const std::filesystem::path& place : AssetCandidates(DefaultAssetSearch())) {
    if (!places.empty()) places += ", ";
    places += place.string();
  }
  log.Error(Concat("Assets: no assets folder found (looked in ", places,
                   "); the game runs on built-in defaults. Give one with --assets DIR"));
}

std::string DataDirectory(const AppOptions& options) {
  return options.dataDir.empty() ? PreferenceStore::DefaultDirectory() : options.dataDir;
}

// What both kinds of run share before the scene is built: the data folder, the preference
// store, the random seed, the testers' kill hook.
void PrepareScene(Scene& scene, const AppOptions& options, bool headless) {
  ReportAssets(scene.GetLog());
  scene.SetHeadless(headless);
#ifdef SPRINGJAB_DEVELOPMENT
  scene.SetDevelopmentBuild(true);
#endif
  if (options.skinsSheet.empty()) {
    scene.SetPrefs(PreferenceStore::Open(DataDirectory(options), scene.GetLog()));
  } else {
    // The sheet compares the skins on a first start, whoever's data folder it runs in: no
    // stored level, upgrades or coins in the pictures, and no consent banner over them.
    scene.SetPrefs(PreferenceStore::OpenInMemory(scene.GetLog()));
    scene.Prefs().SetString(PublisherSdk::CONSENT_KEY, PublisherSdk::CONSENT_ACCEPTED);
  }
  StoreRenderFlags(options, scene.Prefs());
  if (options.cohort) scene.Prefs().SetString(PublisherSdk::COHORT_KEY, *options.cohort);
  if (options.seed) scene.GetRandom().InitState(*options.seed);
  InstallKillHook(scene, options.killAt);
  DeviceLanguage(scene).Name = options.lang.empty() ? ReadSystemLanguage() : options.lang;
}

bool Build(Scene& scene, const AppOptions& options) {
  std::string error;
  if (BuildScene(scene, ToSceneOptions(options), error)) return true;
  std::fprintf(stderr, "springjab: %s\n", error.c_str());
  return false;
}

// The coin balance as a run ends, for the line after the scene has let the store go.
struct EndBalance {
  int Coins = 0;
  std::string Key;
};

std::optional<EndBalance> BalanceOf(Scene& scene) {
  const IncrementalManager* economy = IncrementalManager::Instance(scene);
  if (!economy) return std::nullopt;
  return EndBalance{economy->Coins(), economy->coinsKey};
}

// "coins: balance=N stored=M": the game's balance and what the store on disk gives a fresh
// reader, which is where the next run starts. The two differ only when coins were lost.
void PrintBalance(const std::optional<EndBalance>& balance, const AppOptions& options) {
  if (!balance) return;
  Log log;
  log.SetMinimumLevel(LogLevel::Warning);  // the run named the store already
  const int stored = PreferenceStore::Open(DataDirectory(options), log)->GetInt(balance->Key);
  std::printf("coins: balance=%d stored=%d\n", balance->Coins, stored);
  std::fflush(stdout);
}

// No window, GL or audio device; fixed 1/60 s frames, so a run with the same flags repeats.
int RunHeadless(const AppOptions& options) {
  std::optional<EndBalance> balance;
  {
    Scene scene;
    PrepareScene(scene, options, true);
    Screen(scene) = ScreenInfo{options.width, options.height, ScreenInfo{}.Dpi};
    scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
    if (!Build(scene, options)) return 2;
    const long long frames = options.frames >= 0 ? options.frames : 600;
    for (long long i = 0; i < frames && !scene.HasQuit(); ++i) scene.RunFrame(kFixedStepSeconds);
    scene.Quit();
    balance = BalanceOf(scene);
  }
  PrintBalance(balance, options);
  return 0;
}

// "springjab: OpenGL 4.5 (Core Profile) Mesa 22.3.6, llvmpipe ..., 540x960 pixels, vsync, no msaa,
// render scale 1.00"
void PrintStartLine(const Window& window, const GlRenderSettings& render) {
  std::string msaa = "no msaa";
  if (render.MsaaSamples > 0) msaa = std::to_string(render.MsaaSamples) + "x msaa";
  std::printf("springjab: %s, %dx%d pixels%s, %s, render scale %.2f\n", window.Description().c_str(),
              window.DrawableWidth(), window.DrawableHeight(), window.VsyncActive() ? ", vsync" : "",
              msaa.c_str(), render.RenderScale);
  std::fflush(stdout);
}

int RunWindowed(const AppOptions& options) {
  WindowSettings settings;
  settings.Width = options.width;
  settings.Height = options.height;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(settings, error);
  if (!window) {
    std::fprintf(stderr,
                 "springjab: cannot open the game window: %s.\n"
                 "Run without a window instead: springjab --headless (for example "
                 "springjab --headless --autoplay --frames 600).\n",
                 error.c_str());
    return 1;
  }
  FrameStats stats;
  std::optional<EndBalance> balance;
  {
    // The scene (and the GPU objects its meshes hold) goes before the window's GL context.
    Scene scene;
    PrepareScene(scene, options, false);
    const GlRenderSettings render = LoadRenderSettings(scene.Prefs(), CurrentGlRenderer());
    PrintStartLine(*window, render);
    window->PumpEvents(scene);
    scene.AddModule<RenderModule>(scene, MakeGlRenderBackend(scene.GetLog(), render));
    if (!Build(scene, options)) return 2;
    FrameDriverSettings driver;
    driver.MaxFrames = options.frames;
    driver.ScreenshotPath = options.screenshot;
    // A run that counts its frames or keeps a picture must not depend on the machine's load.
    if (options.frames >= 0 || !options.screenshot.empty()) driver.FixedStepSeconds = kFixedStepSeconds;
    if (!options.skinsSheet.empty()) return WriteSkinsSheet(scene, *window, options.skinsSheet);
    stats = RunFrames(scene, *window, driver);
    scene.Quit();
    balance = BalanceOf(scene);
  }
  std::printf("%s\n", stats.Summary().c_str());
  PrintBalance(balance, options);
  if (!options.screenshot.empty()) {
    if (!stats.ScreenshotSaved) {
      std::fprintf(stderr, "springjab: screenshot not saved: %s\n", stats.ScreenshotError.c_str());
      return 1;
    }
    std::printf("screenshot: %s\n", options.screenshot.c_str());
  }
  return 0;
}

}  // namespace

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
  std::string error;
  if (!options.assets.empty() && !UseAssetsDirectory(options.assets, error)) {
    std::fprintf(stderr, "springjab: --assets %s\n", error.c_str());
    return 2;
  }
  // A data check, no scene: a non-zero exit on any problem lets a script stop on bad data.
  if (options.checkLevels) return CheckLevels(AssetsDirectory(), std::cout) == 0 ? 0 : 1;
  return options.headless ? RunHeadless(options) : RunWindowed(options);
}

}  // namespace sj
