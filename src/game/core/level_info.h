// LevelInfo: the level number on the root of every generated level. Components inside a level
// (its parts, crowd spawners, coin spawners, arm splines, skin setters) find their level number
// by looking for it on their ancestors; the level generator adds it and sets the number.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace sj {

class LevelInfo : public Component {
 public:
  // The level number this level was generated for.
  std::int32_t Level = 0;

  void SetLevel(std::int32_t level) { Level = level; }
};

}  // namespace sj
