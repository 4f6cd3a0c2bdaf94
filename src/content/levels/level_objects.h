// The level objects of the arenas as the level builder makes them from their places: a glass
// pane cut into shards that fly when it is punched, a springy bouncy block, a plank bridge that
// rises once its guards are down, pushable crates and barrels, and the piñata on its rope; plus
// the effects and the stand-in coin the piñata spills. Each is built with its behaviour tuned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_template.h"
#include "platform/core/object_template.h"

namespace sj {

class Scene;
class SceneObject;

// The coin the piñata spills until the arena coins arrive: a small gold disc body. Whoever
// brings the real coin swaps it in here (or sets the piñata's CoinTemplate).
inline constexpr std::string_view kSpilledCoinTemplate = "Spilled Coin";
inline constexpr std::string_view kPinataHitParticlesTemplate = "PinataHitParticles";
inline constexpr std::string_view kPinataExplosionTemplate = "PinataExplosionParticles";

// The scene's level object templates, made once per scene and registered by the names above.
struct LevelObjectTemplates {
  ObjectTemplate SpilledCoin;
  ObjectTemplate PinataHitParticles;
  ObjectTemplate PinataExplosionParticles;
};
const LevelObjectTemplates& RegisterLevelObjectTemplates(Scene& scene);

// Each builds its object under `parent` from its place (the centre of its bottom face, its size
// and yaw) and gives back the object that carries the behaviour.
// A pane on "Environment" with its shards inactive under it ("Debris" once they fly).
SceneObject& BuildGlassPane(Scene& scene, SceneObject& parent, std::string name,
                            const ObjectPlace& place);
// A grey base with a springy pink face that throws boxers along the place's yaw.
SceneObject& BuildBouncyBlock(Scene& scene, SceneObject& parent, std::string name,
                              const ObjectPlace& place);
// A plank deck on "Floor" along the place's depth; its guards are given by GuardBridge.
SceneObject& BuildBridge(Scene& scene, SceneObject& parent, std::string name,
                         const ObjectPlace& place);
// A crate (odd numbers) or a barrel (even numbers) on "Pushable", a 5 kg body.
SceneObject& BuildPushable(Scene& scene, SceneObject& parent, std::string name,
                           const ObjectPlace& place, std::size_t number);
// A striped star with spikes, hanging on a rope from a point above it.
SceneObject& BuildPinata(Scene& scene, SceneObject& parent, std::string name,
                         const ObjectPlace& place);

// Sets the bridge's guards: the enemy brains found under the given objects. An object without
// a brain is left out with a warning naming the bridge.
void GuardBridge(SceneObject& bridge, const std::vector<SceneObject*>& guards);

}  // namespace sj
