// Level templates from arbitrary bytes: never a crash, and an accepted template has parts, a
// level chain's beginning and ending, and finite spawn points.
#include <cstddef>
#include <cstdint>

#include "content/levels/level_template.h"
#include "fuzz_support.h"

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int FuzzLevelTemplate(const std::uint8_t* data, std::size_t size) {
  using namespace sj::fuzz;
  const auto level = sj::ParseLevelTemplate(Text(data, size), "fuzz.json", QuietLog());
  if (!level) return 0;
  Check(!level->Parts.empty(), "a level without parts");
  Check(level->Parts.front().Beginning.has_value() && level->Parts.back().Ending.has_value(),
        "a level that cannot be chained");
  for (const sj::LevelPartData& part : level->Parts) {
    Check(Finite(part.Player.Position) && std::isfinite(part.Player.Yaw), "a player spawn not finite");
    for (const sj::EnemySpawn& enemy : part.Enemies)
      Check(Finite(enemy.At.Position), "an enemy spawn not finite");
  }
  return 0;
}
