// What every arena scene shares: the physics layer rules of gloves and bodies, the sky, fog and
// sun, the main camera that shows the live follow camera, the pop-ups, camera shakes and effects,
// and the floating joystick over the lower half of the screen. The sandbox and the game call it.
#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace sj {

class Camera;
class Joystick;
class Material;
class Scene;
struct BoxerParts;

struct ArenaSetUp {
  Camera* MainCamera = nullptr;
  ::sj::Joystick* Joystick = nullptr;
};

// Builds the shared part of an arena scene: frame rate, engine modules, layer rules, look,
// main camera, feedback managers and joystick.
ArenaSetUp SetUpArenaScene(Scene& scene);

// A lit material of the arenas' low-poly look.
std::shared_ptr<Material> LitMaterial(const glm::vec4& color, float smoothness, const char* name);

// What the enemy brain will do for its boxer once it exists: take damage from the player's
// gloves only, show its health bar, give way a little to a blow and wear the enemies' gloves.
void ConfigureAsEnemy(Scene& scene, const BoxerParts& enemy, float maxHealth);

}  // namespace sj
