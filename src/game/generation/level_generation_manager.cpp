/*
 * Hands level work to two parts: the provider turns a level number into a template, and the
 * generator turns that template into a placed scene object. Both are looked up at each call, so a
 * provider swapped in takes effect on the next one, and a missing part makes the call do nothing
 * or give null. The delayed clears run as routines of this component and look the generator up
 * when they fire.
 */
#include "game/generation/level_generation_manager.h"

#include <stdexcept>

#include "game/core/routine_processors_collection.h"

namespace sj {

LevelGenerationManager* LevelGenerationManager::Instance(Scene& scene) {
  return EmbeddedSingletonComponent<LevelGenerationManager>::Registered(scene);
}

void LevelGenerationManager::OnCreated() {
  GenerationManagerBase::OnCreated();
  // Must come before the check below, which compares this manager with the one the scene has
  // registered.
  registration.emplace(*this);
  if (!IsRegistered()) return;  // a second manager: its object is on its way out
  // Covers just the provider set at creation. One swapped in later needs its own Initialize, since
  // its adapter has no selector until then and gives null.
  if (LevelProvider* p = provider.Get()) p->Initialize();
  if (LevelGenerator* g = generator.Get()) g->Initialize();
}

const std::vector<Ref<SceneObject>>* LevelGenerationManager::GetLevels() const {
  LevelGenerator* g = generator.Get();
  return g ? g->GetLevels() : nullptr;
}

const std::vector<Ref<SceneObject>>* LevelGenerationManager::GetLevels(std::int32_t level) const {
  LevelGenerator* g = generator.Get();
  return g ? g->GetLevels(level) : nullptr;
}

SceneObject* LevelGenerationManager::GetLevel() const {
  LevelGenerator* g = generator.Get();
  return g ? g->GetLevel() : nullptr;
}

SceneObject* LevelGenerationManager::GetLevel(std::int32_t level) const {
  LevelGenerator* g = generator.Get();
  return g ? g->GetLevel(level) : nullptr;
}

const ObjectTemplate* LevelGenerationManager::GetTemplate() {
  LevelProvider* p = provider.Get();
  return p ? p->Provide() : nullptr;
}

const ObjectTemplate* LevelGenerationManager::GetTemplate(std::int32_t level) {
  LevelProvider* p = provider.Get();
  return p ? p->Provide(level) : nullptr;
}

void LevelGenerationManager::Generate() {
  LevelGenerator* g = generator.Get();
  if (g) g->Generate(GetTemplate());
}

void LevelGenerationManager::Generate(int level) {
  LevelGenerator* g = generator.Get();
  // Without a provider the template is null, and the generator then logs a warning and makes
  // nothing.
  if (g) g->Generate(GetTemplate(level), level);
}

SceneObject* LevelGenerationManager::Generate(const ObjectTemplate* object) {
  return GenerationManagerBase::Generate(object);
}

void LevelGenerationManager::Clear(std::int32_t level) {
  if (LevelGenerator* g = generator.Get()) g->Clear(level);
}

void LevelGenerationManager::Clear(float seconds, std::int32_t level) {
  StartRoutine(RoutineProcessorsCollection::InvokeAfter(seconds, [this, level] { Clear(level); }));
}

void LevelGenerationManager::ClearFirst(std::int32_t level) {
  if (LevelGenerator* g = generator.Get()) g->ClearFirst(level);
}

void LevelGenerationManager::ClearFirst() {
  if (LevelGenerator* g = generator.Get()) g->ClearFirst();
}

void LevelGenerationManager::ClearFirst(float seconds) {
  // The number is read when the delay ends: if the level goes from 3 to 4 during the wait, the
  // first level under 4 is cleared.
  StartRoutine(RoutineProcessorsCollection::InvokeAfter(seconds, [this] { ClearFirst(); }));
}

void LevelGenerationManager::ClearFirst(float seconds, std::int32_t level) {
  StartRoutine(
      RoutineProcessorsCollection::InvokeAfter(seconds, [this, level] { ClearFirst(level); }));
}

Transform* LevelGenerationManager::EndPoint() {
  Collector* c = BaseCollector();
  // Goes by order of collection, not by level number.
  if (SceneObject* last = c ? c->LastCollectedEntity() : nullptr) return &last->GetTransform();
  return &GetTransform();
}

void LevelGenerationManager::ResetGeneration() {
  throw std::logic_error("LevelGenerationManager: ResetGeneration is not supported for levels");
}

}  // namespace sj
