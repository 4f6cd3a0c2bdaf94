// The skin setters of the game's templates, one function per family, each called once where the
// family is built: the environment (sky, fog, ambient light, sun), a level's geometry (floors,
// walls, ropes, glass, blocks), the boxers' bodies, the gloves with their arms, and the glove
// effects. The tags named here are those of assets/skins/tags.json.
#pragma once

#include <string_view>

namespace sj {

class Scene;
class SceneObject;
struct LevelGeometry;

// The main camera's sky gradient, the fog and ambient colours, and the sun.
void AddEnvironmentSkinSetters(Scene& scene);
// Every floor, bridge, wall, rope, post, glass pane and block of a generated level; they wear
// their own level's skin.
void AddLevelSkinSetters(const LevelGeometry& geometry);
// A boxer's body by the material slot each part wears (team colour, accent, bare skin).
void AddBoxerSkinSetters(SceneObject& boxerRoot, bool player);
// A glove's mitt (player's or enemies', decided by the glove layer on its first frame) and arms.
void AddGloveSkinSetters(SceneObject& gloveRoot);
// An effect of the gloves: trails take the "Trail" gradient, sparks the "Sparks" gradient.
void AddGloveEffectSkinSetters(SceneObject& effectRoot);

}  // namespace sj
