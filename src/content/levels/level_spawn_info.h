// LevelSpawnInfo: what the level builder records on an "Enemy Spawn N" marker, so the level
// controller knows which enemy to make there without reading the template again: a tier for the
// roster to fill, or a named enemy kind.
#pragma once

#include <optional>
#include <string>

#include "content/levels/level_template.h"
#include "platform/core/component.h"

namespace sj {

class LevelSpawnInfo : public Component {
 public:
  std::optional<EnemyTier> Tier;  // absent when a kind is named
  std::string Kind;               // empty when a tier is given
};

}  // namespace sj
