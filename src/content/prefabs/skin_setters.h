// The skin setters of the game's templates, one function per family, each called once where the
// family is built: the environment, a level's geometry and objects, the boxers with their health
// bars, the gloves and their effects, the crowd, the coins and the screens' widgets. The tags
// named here are those of assets/skins/tags.json.
#pragma once

#include <string_view>
#include <vector>

namespace sj {

class HealthBarBehaviour;
class Scene;
class SceneObject;
class UiButton;
class UiImage;
class UiText;

// Which look a glove effect wears.
enum class GloveEffectLook { Regular, Ice, Perfect };

// The main camera's sky gradient, the fog and ambient colours, and the sun.
void AddEnvironmentSkinSetters(Scene& scene);
// A generated level's pieces; they wear their own level's skin. Floors, walls, and one set of
// ropes with its posts:
void AddFloorSkinSetters(const std::vector<SceneObject*>& floors);
void AddWallSkinSetters(const std::vector<SceneObject*>& walls);
void AddRopeSkinSetters(SceneObject& ropes);
// Level objects by the materials their parts wear (glass panes with their shards, bridges,
// pushables; bouncy blocks are listed by their moving face, `byRoot` paints the whole block).
void AddLevelObjectSkinSetters(const std::vector<SceneObject*>& objects, bool byRoot = false);
// The pinata's rope and paper.
void AddPinataSkinSetters(SceneObject& pinata);
// A boxer's body by the material slot each part wears (team colour, accent, bare skin).
void AddBoxerSkinSetters(SceneObject& boxerRoot, bool player);
// A glove's mitt (player's or enemies', decided by the glove layer on its first frame) and arms.
void AddGloveSkinSetters(SceneObject& gloveRoot);
// An effect of the gloves: its trails take the look's trail gradient and its particles the
// look's start colour ("Trail" and "Spark" with the "Sparks" gradient over their life for the
// regular gloves; "IceTrail" and "IceGlove"; "PerfectTrail" and "Perfect").
void AddGloveEffectSkinSetters(SceneObject& effectRoot, GloveEffectLook look = GloveEffectLook::Regular);
// A crowd figure's bare skin, shorts and gloves.
void AddCrowdSkinSetters(SceneObject& figureRoot);
// A coin (in the arena or spilled from a pinata): its face and rim; its sparkles' start colour.
void AddCoinSkinSetters(SceneObject& coinRoot);
// A boxer's health bar: its back, its number's outline, and the fill's colour for each band.
void AddHealthBarSkinSetters(HealthBarBehaviour& bar);
// A screen's main button takes "Button" with "ButtonText" on its texts, and a neutral lip that
// sits under any button colour.
void AddButtonSkinSetters(UiButton& button);
// The dark card behind a screen's white texts.
void AddPanelSkinSetters(UiImage& panel);
// The outline that keeps a screen's text readable over the arena.
void AddTextOutlineSkinSetters(UiText& text);
// A progress bar's track and fill.
void AddSliderSkinSetters(UiImage& background, UiImage& fill);

}  // namespace sj
