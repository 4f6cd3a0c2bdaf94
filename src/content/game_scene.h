// The game's scene: the managers, the level controller with its four providers of level
// templates, the shared arena look, camera and joystick, and the stand-in for the screens. Built
// by BuildScene for "--scene game"; the level loop runs level after level from the stored level.
#pragma once

#include <optional>

namespace sj {

class Scene;

struct GameSceneOptions {
  bool Autoplay = false;          // a bot plays through the joystick
  std::optional<int> StartLevel;  // stored as the level before the first one is built
  bool SkinSelector = false;      // the skin selector screen (--skins)
};

void BuildGameScene(Scene& scene, const GameSceneOptions& options = {});

}  // namespace sj
