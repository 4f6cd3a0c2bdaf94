/*
 * Turns a level number into a crowd size and scatters that many copies of EnemyTemplate over the
 * collider's rectangle. Spawn gets the size from CrowdSize, then draws each figure's point in
 * local space and turns it into a world point. The list of accepted points both keeps the spacing
 * and gives the count returned at the end.
 */
#include "game/enemies/crowds/crowd_spawner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/core/level_settings.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"

namespace sj {

float CrowdSpawner::CrowdSize(std::int32_t level, std::int32_t fullSize, bool fullEveryFourLevels) {
  if (fullEveryFourLevels) return level % 4 == 0 ? static_cast<float>(fullSize) : 0.f;
  // The cast makes the division fractional: level 16 gives 15 / 30 = 0.5, so a full size of 5
  // becomes 2.5 and Spawn's loop tries three figures.
  const float t = std::clamp(static_cast<float>(level - 1) / (FULL_CROWD_LEVEL - 1), 0.f, 1.f);
  return static_cast<float>(fullSize) * t;
}

int CrowdSpawner::Spawn(std::int32_t level) {
  Scene& scene = GetScene();
  const LevelSettings* settings = FindLevelSettings(scene);
  const float size =
      CrowdSize(level, NumberOfEnemies, settings && settings->FullCrowdEveryFourLevels);
  const BoxCollider* area = GetComponent<BoxCollider>();
  if (!EnemyTemplate || !area || size <= 0.f) return 0;

  const glm::vec3 extent = area->Size();
  Transform& here = GetTransform();
  Transform* parent = here.Parent();
  Random& random = GetRandom();
  std::vector<glm::vec3> placed;
  for (int i = 0; static_cast<float>(i) < size; ++i) {
    // Counts the first draw too, so a figure gets RETRIES + 1 = 6 draws.
    for (int attempt = 0; attempt <= RETRIES; ++attempt) {
      const glm::vec3 local(random.Range(-extent.x * 0.5f, extent.x * 0.5f), 0.f,
                            random.Range(-extent.z * 0.5f, extent.z * 0.5f));
      const glm::vec3 point = here.TransformPoint(local);
      const bool crowded = std::any_of(placed.begin(), placed.end(), [&](const glm::vec3& p) {
        return glm::distance(p, point) < MIN_SPACING;
      });
      if (crowded) continue;
      SceneObject& figure = scene.Instantiate(*EnemyTemplate, point, here.Rotation(), parent);
      // Numbered by figures placed, so a skipped one leaves no gap.
      figure.SetName(Concat(Object().Name(), " Figure ", placed.size() + 1));
      placed.push_back(point);
      break;
    }
  }
  GetLog().Info(Concat("crowd: ", Object().Name(), " spawned ", placed.size(), " figures (level ",
                       level, ")"));
  return static_cast<int>(placed.size());
}

}  // namespace sj
