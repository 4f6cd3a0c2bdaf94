/*
 * Builds level objects from templates, sets each one's beginning on the ending of the one before,
 * and keeps references to them grouped by level number. Generate hands the positioner the previous
 * level's interval, and the positioner stores the new one in the generator for the next call. The
 * ending is also saved as a plain point, so the chain can go on after the previous object is
 * destroyed. The clears by number change the records but neither the interval nor that point.
 */
#include "game/generation/level_generator.h"

#include <memory>
#include <stdexcept>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/generation/default_generator.h"
#include "platform/core/scene.h"

namespace sj {

glm::vec3 LevelPositioner::Place(LevelPositionerData& data) {
  LevelGenerator& generator = data.Generator;
  const DoublePointInterval interval = IntervalOf(data.SceneObject);
  // This replaces the generator's interval, but the data holds its own copy of the earlier one, so
  // the previous level can still be read below. It comes before the early return because Generate
  // reads the interval after the first level too.
  generator.SetLastGeneratedEntity(interval);
  if (!data.PreviousGeneratedEntity) return glm::vec3(0.f);

  const DoublePointInterval& previous = *data.PreviousGeneratedEntity;
  const glm::vec3 anchor = previous.Ending ? previous.EndingPosition() : generator.LastEndingPosition();
  // With the anchor at z 40 and a pivot 5 beyond the level's beginning, the level goes to z 45,
  // which puts its beginning at 40.
  const glm::vec3 position = anchor + interval.VectorFromBeginningToPivot();
  data.SceneObject.GetTransform().SetPosition(position);
  return position;
}

LevelGenerator::LevelGenerator() { positioner = std::make_unique<LevelPositioner>(); }

void LevelGenerator::Initialize() {
  positioner = std::make_unique<LevelPositioner>();
  Generator::Initialize();
}

std::int32_t LevelGenerator::CurrentLevel() const {
  LevelManager* manager = LevelManager::Instance(GetScene());
  return manager ? manager->Level() : 0;
}

SceneObject* LevelGenerator::Generate(const ObjectTemplate* entity) {
  return Generate(entity, CurrentLevel());
}

SceneObject* LevelGenerator::Generate(const ObjectTemplate* entity, std::int32_t level) {
  if (!entity) {
    GetLog().Warning(Concat("LevelGenerator: no level template for level ", level));
    return nullptr;
  }
  Scene& scene = GetScene();
  // The level's components are created once it carries its number and stands in place.
  scene.BeginCreation();
  SceneObject& object = scene.Instantiate(*entity);
  object.AddComponent<LevelInfo>().SetLevel(level);
  Data data{*this, object, lastGeneratedEntity};
  positioner->Place(data);
  scene.EndCreation();
  // Read after Place, which has filled the interval and moved the level, so the saved point is
  // where the ending really stands.
  lastEndingPosition = lastGeneratedEntity->EndingPosition();

  level_generatedEntity_relations[level].emplace_back(&object);
  if (DefaultCollector* c = collector.Get()) c->Collect(object);
  return &object;
}

const std::vector<Ref<SceneObject>>* LevelGenerator::GetLevels(std::int32_t level) const {
  auto it = level_generatedEntity_relations.find(level);
  return it == level_generatedEntity_relations.end() ? nullptr : &it->second;
}

const std::vector<Ref<SceneObject>>* LevelGenerator::GetLevels() const { return GetLevels(CurrentLevel()); }

SceneObject* LevelGenerator::GetLevel(std::int32_t level) const {
  const auto* levels = GetLevels(level);
  if (!levels || levels->empty()) return nullptr;
  SceneObject* first = levels->front().Get();
  // An object already due for destruction counts as gone, even if its reference still reaches it.
  // Later entries under the number are not tried.
  return first && !first->IsDestroyRequested() ? first : nullptr;
}

SceneObject* LevelGenerator::GetLevel() const { return GetLevel(CurrentLevel()); }

void LevelGenerator::Clear() {
  auto cleared = std::move(level_generatedEntity_relations);
  // A moved-from map is valid but not guaranteed empty, so it is emptied before anything is
  // destroyed.
  level_generatedEntity_relations.clear();
  Scene& scene = GetScene();
  for (auto& [level, objects] : cleared)
    for (const Ref<SceneObject>& object : objects)
      if (SceneObject* o = object.Get()) scene.Destroy(*o);
}

void LevelGenerator::Clear(std::int32_t level) {
  auto it = level_generatedEntity_relations.find(level);
  if (it == level_generatedEntity_relations.end()) return;
  auto objects = std::move(it->second);
  level_generatedEntity_relations.erase(it);
  for (const Ref<SceneObject>& object : objects)
    if (SceneObject* o = object.Get()) GetScene().Destroy(*o);
}

bool LevelGenerator::ClearFirst(std::int32_t level) {
  auto it = level_generatedEntity_relations.find(level);
  if (it == level_generatedEntity_relations.end() || it->second.empty()) return false;
  // Copied first, because the erase removes the stored reference. With A and B recorded, A is
  // destroyed and B becomes the one GetLevel finds.
  Ref<SceneObject> first = it->second.front();
  it->second.erase(it->second.begin());
  if (SceneObject* o = first.Get()) GetScene().Destroy(*o);
  return true;
}

bool LevelGenerator::ClearFirst() { return ClearFirst(CurrentLevel()); }

void LevelGenerator::ResetPosition() {
  throw std::logic_error("LevelGenerator: ResetPosition is not supported, levels chain for the whole run");
}

}  // namespace sj
