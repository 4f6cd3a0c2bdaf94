// CrowdSpawner: fills a rectangle of an arena part with crowd enemies when the part is set up.
// It sits on an object whose box collider marks the area (only its x and z size count); the
// figures it makes are children of its parent, so the part finds them with its own enemies.
#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace sj {

struct ObjectTemplate;

// Rules:
// - The crowd grows with the level: NumberOfEnemies x (level - 1) / 30 (factor clamped to 0..1),
//   so level 1 has none and level 31 on has all. With FullCrowdEveryFourLevels only levels
//   divisible by 4 get a crowd, and then the full one.
// - Each figure lands at a random point of the area, at least MIN_SPACING from the figures this
//   call placed; a crowded point is drawn again up to RETRIES times, then that figure is skipped.
class CrowdSpawner : public Component {
 public:
  static constexpr int FULL_CROWD_LEVEL = 31;  // (level - 1) / 30 reaches 1 here
  static constexpr float MIN_SPACING = 0.3f;
  static constexpr int RETRIES = 5;

  // Set on the component.
  const ObjectTemplate* EnemyTemplate = nullptr;
  std::int32_t NumberOfEnemies = 5;

  // How many figures a level gets from a crowd of `fullSize` (may be fractional: the loop places
  // every whole figure below it and one more for a remainder).
  static float CrowdSize(std::int32_t level, std::int32_t fullSize, bool fullEveryFourLevels);

  // Places the level's crowd and returns how many figures it made.
  int Spawn(std::int32_t level);
};

}  // namespace sj
