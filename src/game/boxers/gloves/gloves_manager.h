// GlovesManager: the scene's two glove kinds, the regular gloves every boxer wears and the ice
// gloves the player may put on. Content loads the kinds into it; boxer templates and the player
// controller read them.
#pragma once

#include <memory>

#include "game/core/singleton_component.h"
#include "game/boxers/gloves/glove_properties.h"

namespace sj {

class GlovesManager : public SingletonComponent<GlovesManager> {
 public:
  std::shared_ptr<const GloveProperties> RegularGloves;
  std::shared_ptr<const GloveProperties> IceGloves;
};

}  // namespace sj
