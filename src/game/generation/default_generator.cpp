#include "game/generation/default_generator.h"

#include <algorithm>
#include <memory>

#include "game/core/level_manager.h"
#include "game/generation/double_point_interval_component.h"
#include "platform/core/scene.h"

namespace sj {

DoublePointInterval IntervalOf(SceneObject& object) {
  if (auto* component = object.GetComponent<DoublePointIntervalComponent>()) {
    // An interval without a pivot is passed over, and one is built from the object itself instead.
    if (component->Interval().Pivot) {
      // Working on a copy leaves the component's own interval as it was set.
      DoublePointInterval interval = component->Interval();
      interval.Initialize();  // a point left unset is taken from the names, or the pivot
      return interval;
    }
  }
  return DoublePointInterval(object);
}

glm::vec3 DefaultPositioner::Place(DefaultPositionerData& data) {
  DefaultGenerator& generator = data.Generator;
  const DoublePointInterval interval = IntervalOf(data.SceneObject);
  // This replaces the generator's last interval before the anchor is worked out, so data has to
  // hold the previous one separately.
  generator.SetLastGeneratedEntity(interval);

  // The first piece of a chain begins at the generator's own position.
  glm::vec3 anchor = generator.GetTransform().Position();
  if (data.PreviousGeneratedEntity) {
    if (data.PreviousGeneratedEntity->Pivot) {
      // An empty pivot means the previous object is gone and its ending can no longer be read, so
      // the generator's end point serves instead.
      anchor = data.PreviousGeneratedEntity->EndingPosition();
    } else if (Transform* endPoint = generator.EndPoint()) {
      anchor = endPoint->Position();
    }
  }
  // With the anchor at z = 10 and the beginning 2 units before the pivot, the pivot goes to z = 12
  // and the beginning lands on 10.
  const glm::vec3 position = anchor + interval.VectorFromBeginningToPivot();
  data.SceneObject.GetTransform().SetPosition(position);
  return position;
}

void DefaultPositionerAdapter::Initialize(DefaultGenerator& generator) {
  Positioner = std::make_unique<DefaultPositioner>();
  PositionerAdapter::Initialize(generator);
}

DefaultGenerator::DefaultGenerator() { positioner = std::make_unique<DefaultPositioner>(); }

void DefaultGenerator::OnCreated() {
  Scene& scene = GetScene();
  // A root assigned beforehand is kept.
  if (!_root) {
    SceneObject& root = scene.CreateObject("[Root] " + Name());
    root.GetTransform().SetPosition(GetTransform().Position());
    _root = &root;
  }
  _temporaryEndPoint = &scene.CreateObject("[End Point] " + Name());
}

void DefaultGenerator::Initialize() {
  positioner = std::make_unique<DefaultPositioner>();
  Generator::Initialize();
}

SceneObject* DefaultGenerator::Generate(const ObjectTemplate* entity) {
  LevelManager* manager = LevelManager::Instance(GetScene());
  // Without a level manager the object is filed under number 0.
  return Generate(entity, manager ? manager->Level() : 0);
}

SceneObject* DefaultGenerator::Generate(const ObjectTemplate* entity, std::int32_t entityNumber) {
  if (!entity) {
    GetLog().Warning(Concat("DefaultGenerator '", Name(), "': no template to generate from"));
    return nullptr;
  }
  Scene& scene = GetScene();
  // Its components are created once it stands in place, so they see where they are.
  scene.BeginCreation();
  SceneObject& object = scene.Instantiate(*entity);
  if (SceneObject* root = _root.Get()) object.GetTransform().SetParent(&root->GetTransform(), true);
  Data data{*this, object, lastGeneratedEntity};
  // The positioner has to call SetLastGeneratedEntity, because the end point below is taken from
  // that interval.
  positioner->Place(data);
  scene.EndCreation();

  auto& generated = entityNumber_generatedEntity_relations[entityNumber];
  // Dropping dead entries here keeps a number that is used again and again from piling them up.
  std::erase_if(generated, [](const Ref<SceneObject>& entry) { return !entry; });
  generated.emplace_back(&object);
  if (DefaultCollector* c = collector.Get()) c->Collect(object);

  _endPoint = lastGeneratedEntity ? lastGeneratedEntity->Ending : Ref<SceneObject>();
  if (SceneObject* stand = _temporaryEndPoint.Get())
    stand->GetTransform().SetPosition(lastGeneratedEntity->EndingPosition());
  return &object;
}

void DefaultGenerator::ResetPosition() {
  lastGeneratedEntity.reset();
  // The stand-in takes over, so the last object's own ending point is left where it is.
  _endPoint = _temporaryEndPoint;
  if (SceneObject* stand = _temporaryEndPoint.Get()) stand->GetTransform().SetPosition(glm::vec3(0.f));
}

Transform* DefaultGenerator::EndPoint() {
  if (SceneObject* end = _endPoint.Get(); end && !end->IsDestroyRequested())
    return &end->GetTransform();
  _endPoint = _temporaryEndPoint;
  SceneObject* stand = _temporaryEndPoint.Get();
  return stand ? &stand->GetTransform() : nullptr;
}

Transform* DefaultGenerator::Root() const {
  SceneObject* root = _root.Get();
  return root ? &root->GetTransform() : nullptr;
}

const std::vector<Ref<SceneObject>>* DefaultGenerator::GeneratedEntities(std::int32_t entityNumber) const {
  // Objects destroyed since the last generation under this number remain in the list as empty
  // refs, so callers have to check each entry.
  auto it = entityNumber_generatedEntity_relations.find(entityNumber);
  return it == entityNumber_generatedEntity_relations.end() ? nullptr : &it->second;
}

}  // namespace sj
