// LevelGenerator: makes a level scene object from a level template, tags it with its number
// (LevelInfo), chains its "Beginning" onto the previous level's "Ending" and records it under the
// number, so the level controller can find and clear the levels it built ahead and behind.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/generation/default_collector.h"
#include "game/generation/double_point_interval.h"
#include "game/generation/generator.h"
#include "game/generation/positioner.h"
#include "platform/core/object_template.h"

namespace sj {

class LevelGenerator;
struct LevelPositionerData;

// Rules:
// - The first level of the run stays where its template put it (the zero vector is given back).
// - Every later level's beginning lands on the previous level's ending, where that point was when
//   the previous level was made, even if that level has been cleared since: clearing never
//   restarts the chain.
class LevelPositioner : public IPositioner<LevelPositionerData, LevelGenerator> {
 public:
  glm::vec3 Place(LevelPositionerData& data) override;
  void Initialize(LevelGenerator& /*generator*/) override {}
};

struct LevelPositionerData {
  LevelGenerator& Generator;
  ::sj::SceneObject& SceneObject;
  std::optional<DoublePointInterval> PreviousGeneratedEntity;
};

// Rules:
// - The clears destroy what is recorded under level numbers; the collector only ever grows (it
//   serves the manager's EndPoint) and is never cleared by them.
// - GetLevel of a number never generated, cleared, or emptied by ClearFirst gives none.
// - ResetPosition is not supported (std::logic_error); nothing in the game calls it.
class LevelGenerator : public Generator<LevelGenerator, DefaultCollector, LevelPositioner,
                                        SceneObject*, const ObjectTemplate*> {
 public:
  using Data = LevelPositionerData;

  LevelGenerator();

  // A new positioner, then the base step.
  void Initialize() override;
  // The new level (null without a template), made under the number.
  SceneObject* Generate(const ObjectTemplate* entity, std::int32_t level);
  // Under the current level number.
  SceneObject* Generate(const ObjectTemplate* entity) override;

  const std::vector<Ref<SceneObject>>* GetLevels(std::int32_t level) const;
  const std::vector<Ref<SceneObject>>* GetLevels() const;
  SceneObject* GetLevel(std::int32_t level) const;
  SceneObject* GetLevel() const;
  // The component on the first level recorded under the number, or null.
  template <class T>
  T* GetLevel(std::int32_t level) const {
    SceneObject* first = GetLevel(level);
    return first ? first->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* GetLevel() const {
    return GetLevel<T>(CurrentLevel());
  }

  // Destroys every recorded level of every number and forgets the numbers.
  void Clear() override;
  void Clear(SceneObject& object) override { Generator::Clear(object); }
  // Destroys the levels recorded under the number and forgets it.
  void Clear(std::int32_t level);
  // Destroys the first level recorded under the number; the number stays recorded.
  bool ClearFirst(std::int32_t level);
  bool ClearFirst();
  // Not supported: throws std::logic_error.
  void ResetPosition() override;

  const std::optional<DoublePointInterval>& LastGeneratedEntity() const { return lastGeneratedEntity; }
  void SetLastGeneratedEntity(const DoublePointInterval& interval) { lastGeneratedEntity = interval; }
  // Where the last level's ending stood when it was made (used once it is gone).
  glm::vec3 LastEndingPosition() const { return lastEndingPosition; }

 private:
  std::int32_t CurrentLevel() const;

  std::map<std::int32_t, std::vector<Ref<SceneObject>>> level_generatedEntity_relations;
  std::optional<DoublePointInterval> lastGeneratedEntity;
  glm::vec3 lastEndingPosition{0.f};
};

}  // namespace sj
