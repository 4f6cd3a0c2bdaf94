/*
 * Sets up the provider and generator just before the first generation and forwards the remaining
 * requests to the generator or its collector, doing nothing or giving an empty result when one is
 * missing.
 */
#include "game/generation/generation_manager.h"

namespace sj {

void GenerationManager::OnCreated() {
  GenerationManagerBase::OnCreated();
  OnBeforeGenerate.Subscribe([this] { InitializeIfNeeded(); });
}

void GenerationManager::InitializeIfNeeded() {
  if (isInitialized) return;
  // Set before the calls below, so a generation started from within them would not initialise
  // again.
  isInitialized = true;
  if (SceneObjectProvider* p = provider.Get()) p->Initialize();
  if (DefaultGenerator* g = generator.Get()) g->Initialize();
}

Transform* GenerationManager::EndPoint() {
  DefaultGenerator* g = generator.Get();
  return g ? g->EndPoint() : nullptr;
}

Transform* GenerationManager::Root() const {
  DefaultGenerator* g = generator.Get();
  return g ? g->Root() : nullptr;
}

const std::vector<Ref<SceneObject>>& GenerationManager::GetGeneratedObjects() {
  // Shared empty list, so that a reference can be returned without a collector.
  static const std::vector<Ref<SceneObject>> none;
  Collector* c = BaseCollector();
  return c ? c->Collection() : none;
}

void GenerationManager::ClearFirst() {
  if (Collector* c = BaseCollector()) c->ClearFirst();
}

void GenerationManager::ClearLast() {
  if (Collector* c = BaseCollector()) c->ClearLast();
}

void GenerationManager::GenerateFinish() {
  // The provider is not asked, so its sequence does not advance.
  if (_finishTemplate) Generate(_finishTemplate);
}

void GenerationManager::ResetGeneration() {
  if (SceneObjectProvider* p = provider.Get()) p->ResetState();
  if (DefaultGenerator* g = generator.Get()) g->ResetPosition();
}

}  // namespace sj
