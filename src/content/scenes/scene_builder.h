// Picks and builds the scene a run plays: the one place that turns the app's scene choice into
// objects, the same for windowed and headless runs. The app calls BuildScene after it has added
// the engine modules (renderer, input, audio) to the scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sj {

class Scene;

// What a run asks of its scene. The app fills it from its flags (content sits below the app, so
// it cannot read the app's own option struct).
struct SceneOptions {
  std::string Name = "showcase";
  bool Autoplay = false;
  std::optional<int> Seed;
  std::string InputScript;  // scripted touches (JSON), empty for none
  bool SkinSelector = false;  // the game scene shows the skin selector screen
  bool Creator = false;       // the game scene opens the creator screen
  std::optional<int> Level;  // the game scene starts at this level (stored) when given
  bool AdvertsReady = true;  // whether the publisher SDK's simulated adverts are available
};

// The scene names BuildScene knows.
std::vector<std::string> SceneNames();

// Builds the named scene; false with a message naming the known scenes for an unknown name.
bool BuildScene(Scene& scene, const SceneOptions& options, std::string& error);

}  // namespace sj
