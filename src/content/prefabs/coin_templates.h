// The arena coin: a spinning gold coin that the player collects by walking or punching through
// it, its sparkle burst, and the coin lines the level data's coin places become. The level
// builder wires the places; the piñata spills copies of ArenaCoinTemplate.
#pragma once

namespace sj {

struct ObjectTemplate;
class Scene;
class SceneObject;

// "Coin": a CoinBehaviour with a trigger sphere and a gold face standing COIN_HEIGHT above its
// origin, spinning about the vertical. Registered by name on first use; lives with the scene.
const ObjectTemplate& ArenaCoinTemplate(Scene& scene);
// "Coin Sparkles": the burst a coin plays as it is collected.
const ObjectTemplate& CoinSparklesTemplate(Scene& scene);

// Puts a CoinsSpawner on a coin place's marker: a line of `count` coins along the arena (+z)
// centred on the marker, spread over about twice `radius` but never closer than
// MIN_COIN_SPACING; the level number lays one to three such lines side by side.
void WireCoinSpawner(Scene& scene, SceneObject& marker, int count, float radius);

inline constexpr float COIN_HEIGHT = 0.6f;
inline constexpr float MIN_COIN_SPACING = 0.5f;

}  // namespace sj
