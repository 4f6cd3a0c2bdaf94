// What every arena scene shares: the physics layer rules of gloves and bodies, the sky, fog and
// sun, the main camera that shows the live follow camera, the pop-ups, camera shakes and effects,
// and the floating joystick over the lower half of the screen. The sandbox and the game call it.
#pragma once

namespace sj {

class Camera;
class Joystick;
class Scene;

struct ArenaSetUp {
  Camera* MainCamera = nullptr;
  ::sj::Joystick* Joystick = nullptr;
};

// Builds the shared part of an arena scene: frame rate, engine modules, layer rules, look,
// main camera, feedback managers and joystick.
ArenaSetUp SetUpArenaScene(Scene& scene);

}  // namespace sj
