#include "game/generation/objects_placer.h"

#include <glm/gtc/quaternion.hpp>

#include "game/core/level_settings.h"
#include "game/generation/level_label.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

void ObjectsPlacer::OnFirstFrame() {
  if (chanceArrayAsset) chanceArray = chanceArrayAsset->ChanceArray;
  const LevelSettings* settings = FindLevelSettings(GetScene());
  if (!settings || !settings->UseNewLevels) return;
  Instantiate();
}

int ObjectsPlacer::Instantiate() {
  Scene& scene = GetScene();
  Random& random = scene.GetRandom();
  const int count = genetartionCount.GenerateValue(random);
  if (placePoints.empty()) {
    const auto chosen = chanceArray.GetObjectByChance(random, -1);
    const int placed = Instantiate(chosen.value_or(nullptr), GetTransform().Position()) ? 1 : 0;
    GetLog().Info(Concat("placed: ", Counted(placed, "prop"), " at its own place (",
                         LevelLabel(Object()), ")"));
    return placed;
  }
  std::vector<Ref<SceneObject>> remaining = placePoints;
  int placed = 0;
  // Every turn uses up a point, so an empty table cannot keep the placer drawing.
  while (placed < count && !remaining.empty()) {
    const auto chosen = chanceArray.GetObjectByChance(random, -1);
    const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(remaining.size())));
    SceneObject* point = remaining[pick].Get();
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
    const ObjectTemplate* objectTemplate = chosen.value_or(nullptr);
    if (!point || !objectTemplate) continue;
    const Transform& at = point->GetTransform();
    scene.Instantiate(*objectTemplate, at.Position(), at.Rotation(), &GetTransform());
    ++placed;
  }
  GetLog().Info(Concat("placed: ", Counted(placed, "prop"), " at ",
                       Counted(static_cast<long long>(placePoints.size()), "point"), " (",
                       LevelLabel(Object()), ")"));
  return placed;
}

SceneObject* ObjectsPlacer::Instantiate(const ObjectTemplate* objectTemplate,
                                        const glm::vec3& position) {
  if (!objectTemplate) return nullptr;
  const glm::quat identity(1.f, 0.f, 0.f, 0.f);
  SceneObject& object =
      GetScene().Instantiate(*objectTemplate, position, identity, &GetTransform());
  object.GetTransform().SetLocalRotation(identity);
  return &object;
}

}  // namespace sj
