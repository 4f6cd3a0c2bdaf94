// The props the arenas' objects placers and fields draw by name: crates, barrels and bouncy
// blocks for the place points, the tile of the floor pictures and the confetti strewn on floors.
// The level builder registers them before it resolves any chance table.
#pragma once

#include <string_view>

#include "platform/core/object_template.h"

namespace sj {

class Scene;

inline constexpr std::string_view kCratePropTemplate = "Crate";
inline constexpr std::string_view kBarrelPropTemplate = "Barrel";
inline constexpr std::string_view kBouncyBlockPropTemplate = "Bouncy Block";
inline constexpr std::string_view kPixelTileTemplate = "Pixel Tile";
inline constexpr std::string_view kConfettiPieceTemplate = "Confetti Piece";

// A floor picture's tile is a flat box one unit across, standing on its origin; the builder
// scales it to the picture's spacing and its colourizer paints it.
inline constexpr float kPixelTileHeight = 0.04f;

struct LevelPropTemplates {
  ObjectTemplate Crate;
  ObjectTemplate Barrel;
  ObjectTemplate BouncyBlock;
  ObjectTemplate PixelTile;
  ObjectTemplate ConfettiPiece;
};

// Made once per scene and registered by the names above.
const LevelPropTemplates& RegisterLevelPropTemplates(Scene& scene);

}  // namespace sj
