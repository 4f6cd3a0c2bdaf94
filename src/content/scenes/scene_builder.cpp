#include "content/scenes/scene_builder.h"

#include "content/scenes/coin_screens_demo.h"
#include "content/scenes/game_scene.h"
#include "content/scenes/sandbox_scene.h"
#include "content/scenes/settings_scene.h"
#include "content/scenes/showcase_input.h"
#include "content/scenes/showcase_scene.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/tween_runner.h"
#include "platform/render/camera_rig.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"
#include "platform/input/scripted_input.h"
#include "platform/render/spline_mesh.h"
#include "platform/ui/ui_system.h"

namespace sj {

std::vector<std::string> SceneNames() { return {"showcase", "game", "sandbox", "settings", "coins"}; }

namespace {

// The engine modules every scene runs with, added up front so none joins in the middle of a
// frame. The app adds the device-backed ones (renderer, audio, haptics) itself.
void AddEngineModules(Scene& scene) {
  Input(scene);
  PhysicsWorld::Of(scene);
  AnimationSystem::Of(scene);
  TweenRunner::Of(scene);
  CameraRig::Of(scene);
  SplineMeshUpdater::Of(scene);
  UiSystem::Ensure(scene);
}

bool PlayInputScript(Scene& scene, const std::string& path, std::string& error) {
  if (path.empty()) return true;
  auto script = LoadScriptedInput(path, scene.GetLog());
  if (!script) {
    error = "cannot play the input script '" + path + "' (see the log line above)";
    return false;
  }
  PlayScriptedInput(scene, std::move(*script));
  return true;
}

}  // namespace

bool BuildScene(Scene& scene, const SceneOptions& options, std::string& error) {
  AddEngineModules(scene);
  PublisherSdk::Settings(scene).AdvertsReady = options.AdvertsReady;
  if (!PlayInputScript(scene, options.InputScript, error)) return false;
  if (options.Name == "showcase") {
    BuildShowcaseScene(scene);
    AddShowcaseInput(scene);
    return true;
  }
  if (options.Name == "game") {
    BuildGameScene(scene, {.Autoplay = options.Autoplay, .StartLevel = options.Level, .SkinSelector = options.SkinSelector, .Creator = options.Creator});
    return true;
  }
  if (options.Name == "settings") {
    BuildSettingsScene(scene);
    return true;
  }
  if (options.Name == "sandbox") {
    BuildSandboxScene(scene);
    return true;
  }
  if (options.Name == "coins") {
    BuildCoinScreensDemo(scene, options.Level);
    return true;
  }
  error = "unknown scene '" + options.Name + "' (known: ";
  const auto names = SceneNames();
  for (std::size_t i = 0; i < names.size(); ++i) error += (i ? ", " : "") + names[i];
  error += ")";
  return false;
}

}  // namespace sj
