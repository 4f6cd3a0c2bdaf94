// GenerationManager: the generic manager of scene objects made from templates, a DefaultProvider
// (or any SceneObjectProvider) feeding a DefaultGenerator. Its modifiers decide when it runs:
// an amount per level, endlessly ahead of a target, start and finish objects.
#pragma once

#include <vector>

#include "game/generation/default_generator.h"
#include "game/generation/generation_manager_base.h"
#include "game/generation/scene_object_provider.h"

namespace sj {

// Rules:
// - The first OnBeforeGenerate initialises the provider and the generator, once.
// - GenerateFinish() generates the finish template; without one it does nothing.
// - ResetGeneration() restarts the provider's sequence and the chain of placements.
class GenerationManager
    : public GenerationManagerBase<GenerationManager, SceneObjectProvider, DefaultGenerator,
                                   const ObjectTemplate*, SceneObject*> {
 public:
  using GenerationManagerBase::Clear;
  using GenerationManagerBase::Generate;

  // Set on the component.
  const ObjectTemplate* _finishTemplate = nullptr;

  void OnCreated() override;

  Transform* EndPoint() override;
  Transform* Root() const;
  // The collected objects, oldest first (empty without a collector).
  const std::vector<Ref<SceneObject>>& GetGeneratedObjects();
  void ClearFirst();
  void ClearLast();
  void GenerateFinish();
  void ResetGeneration();

 private:
  void InitializeIfNeeded();

  bool isInitialized = false;
};

}  // namespace sj
