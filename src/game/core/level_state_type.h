// Where the current level stands in its life: prepared, running, held, won or lost. The level
// manager writes it; gameplay reads it, most often to act only while the level is Playing.
#pragma once

#include <cstdint>

namespace sj {

enum class LevelStateType : std::int32_t {
  Playing = 0,
  Paused = 1,
  Won = 2,
  Lost = 3,
  NotPlaying = 4,
};

}  // namespace sj
