// The game's scene: the managers, the level controller with its four providers of level
// templates, the shared arena look, camera and joystick, and the screens (start with its
// upgrades, playing, win with its coin award, lose, tutorial, adverts, the coin counter). Built by BuildScene for "--scene game", the default; the level loop
// runs level after level from the stored level.
#pragma once

#include <optional>

namespace sj {

class Scene;

struct GameSceneOptions {
  bool Autoplay = false;          // bots play through the joystick and tap the screens
  std::optional<int> StartLevel;  // stored as the level before the first one is built
  bool SkinSelector = false;      // the skin selector screen (--skins)
  bool Creator = false;           // the creator screen, open (--creator); development builds: closed
};

void BuildGameScene(Scene& scene, const GameSceneOptions& options = {});

}  // namespace sj
