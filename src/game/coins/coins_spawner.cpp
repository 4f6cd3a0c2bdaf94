#include "game/coins/coins_spawner.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/core/level_info.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

constexpr float kThreeLines[] = {-0.5f, 0.f, 0.5f};
constexpr float kTwoLines[] = {-0.4f, 0.4f};
constexpr float kOneLine[] = {0.f};

}  // namespace

int CoinsSpawner::LineCountForLevel(int level) {
  Random random(level);
  return random.Range(1, 4);
}

int CoinsSpawner::CoinsPerLine(float length, float spacing) {
  if (!(spacing > 0.f) || !std::isfinite(spacing) || !std::isfinite(length) || length <= 0.f)
    return 0;
  const float steps = length / spacing;
  if (steps >= static_cast<float>(MAX_COINS_PER_LINE)) return MAX_COINS_PER_LINE;
  // k runs while k < L / d, so a whole number of steps leaves the far end empty.
  return static_cast<int>(std::ceil(steps));
}

int CoinsSpawner::LevelNumber() const {
  const LevelInfo* info = Object().GetComponentInParent<LevelInfo>(true);
  return info ? info->Level : 0;
}

void CoinsSpawner::OnFirstFrame() {
  const char* missing = !CoinTemplate ? "no coin template"
                        : !From || !To ? "no line ends"
                        : !(distanceBetweenCoins > 0.f) || !std::isfinite(distanceBetweenCoins)
                            ? "the coin spacing is not a positive number"
                            : nullptr;
  if (missing) {
    GetScene().GetLog().Warning("coin spawner '" + Object().Name() + "': " + missing +
                                "; no coins laid out");
    return;
  }
  switch (LineCountForLevel(LevelNumber())) {
    case 3: for (float offset : kThreeLines) SpawnLine(offset); break;
    case 2: for (float offset : kTwoLines) SpawnLine(offset); break;
    default: for (float offset : kOneLine) SpawnLine(offset); break;
  }
}

void CoinsSpawner::SpawnLine(float sideOffset) {
  const glm::vec3 from = From->GetTransform().Position();
  const glm::vec3 to = To->GetTransform().Position();
  const float length = glm::length(to - from);
  const int count = CoinsPerLine(length, distanceBetweenCoins);
  if (count == 0) return;
  const glm::vec3 along = (to - from) / length;
  Transform& self = GetTransform();
  for (int k = 0; k < count; ++k) {
    SceneObject& coin = GetScene().Instantiate(*CoinTemplate, &self);
    const glm::vec3 world = from + along * (static_cast<float>(k) * distanceBetweenCoins);
    coin.GetTransform().SetLocalPosition(self.InverseTransformPoint(world) +
                                         glm::vec3(sideOffset, 0.f, 0.f));
  }
}

}  // namespace sj
