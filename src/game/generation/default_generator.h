// DefaultGenerator: makes scene objects from templates under its root, chaining each one's
// "Beginning" point onto the previous one's "Ending" point, records them under the level number
// they were made for and hands them to its DefaultCollector. The generic generation manager
// drives it; DefaultPositioner is its placement rule.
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

class DefaultGenerator;
struct DefaultPositionerData;

// Rules:
// - The new object's interval is its DoublePointIntervalComponent's (when its pivot is set), or
//   else one found from its children's names; it becomes the generator's last interval.
// - Its beginning lands on the anchor: the generator's own position for the first object, the
//   previous object's ending after that, and the generator's end point when the previous object
//   was destroyed meanwhile (the end point stayed where that ending was).
class DefaultPositioner : public IPositioner<DefaultPositionerData, DefaultGenerator> {
 public:
  glm::vec3 Place(DefaultPositionerData& data) override;
  void Initialize(DefaultGenerator& /*generator*/) override {}
};

struct DefaultPositionerData {
  DefaultGenerator& Generator;
  ::sj::SceneObject& SceneObject;
  std::optional<DoublePointInterval> PreviousGeneratedEntity;
};

class DefaultGenerator : public Generator<DefaultGenerator, DefaultCollector, DefaultPositioner,
                                          SceneObject*, const ObjectTemplate*> {
 public:
  using Data = DefaultPositionerData;

  // Set on the component: the parent of every generated object (made when created if unset).
  Ref<SceneObject> _root;

  DefaultGenerator();

  void OnCreated() override;

  // A new positioner, then the base step.
  void Initialize() override;
  // Made under the current level number (0 without a level manager); null for no template.
  SceneObject* Generate(const ObjectTemplate* entity) override;
  SceneObject* Generate(const ObjectTemplate* entity, std::int32_t entityNumber);
  // The next object is anchored at the generator's own position again.
  void ResetPosition() override;

  // The ending of the last generated object, or the stand-in end point once that is gone.
  Transform* EndPoint();
  Transform* Root() const;
  // The objects generated under a number (entries of destroyed objects read null).
  const std::vector<Ref<SceneObject>>* GeneratedEntities(std::int32_t entityNumber) const;

  const std::optional<DoublePointInterval>& LastGeneratedEntity() const { return lastGeneratedEntity; }
  void SetLastGeneratedEntity(const DoublePointInterval& interval) { lastGeneratedEntity = interval; }

 private:
  std::map<std::int32_t, std::vector<Ref<SceneObject>>> entityNumber_generatedEntity_relations;
  std::optional<DoublePointInterval> lastGeneratedEntity;
  Ref<SceneObject> _temporaryEndPoint;
  Ref<SceneObject> _endPoint;
};

// The default positioner as set-up data: Initialize makes a fresh positioner first.
class DefaultPositionerAdapter
    : public PositionerAdapter<DefaultPositioner, DefaultPositionerData, DefaultGenerator> {
 public:
  void Initialize(DefaultGenerator& generator) override;
};

// The interval of a newly generated object: its component's (when set), else from its children.
DoublePointInterval IntervalOf(SceneObject& object);

}  // namespace sj
