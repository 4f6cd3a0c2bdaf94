/*
 * Drives the generation manager through the level cycle. shouldGenerateOnStart stays true until
 * the first level completes, which keeps that level's OnLevelInit from adding a second batch to
 * the one made on the first frame. After that, completion clears the pieces and the next
 * OnLevelInit generates new ones.
 */
#include "game/generation/amount_generation_modifier.h"

#include "game/core/level_manager.h"
#include "game/generation/generation_manager.h"

namespace sj {

void AmountGenerationModifier::OnEnabled() {
  LevelManager* manager = LevelManager::Instance(GetScene());
  // Without a level manager only the first frame's batch is made.
  if (!manager) return;
  levelInitSubscription = manager->OnLevelInit.SubscribeScoped([this] { HandleLevelInit(); });
  levelCompleteSubscription =
      manager->OnLevelComplete.SubscribeScoped([this] { HandleLevelComplete(); });
}

void AmountGenerationModifier::OnDisabled() {
  levelInitSubscription.Reset();
  levelCompleteSubscription.Reset();
}

void AmountGenerationModifier::Generate() {
  IGenerationManager* manager = Manager();
  if (!manager) return;
  manager->Generate(NumberOfTemplates);
  if (!GenerateFinish) return;
  // Another kind of manager fails the cast and gets its pieces without a finish object.
  if (auto* objects = dynamic_cast<GenerationManager*>(manager)) objects->GenerateFinish();
}

void AmountGenerationModifier::HandleLevelInit() {
  if (!shouldGenerateOnStart) Generate();
}

void AmountGenerationModifier::HandleLevelComplete() {
  shouldGenerateOnStart = false;
  IGenerationManager* manager = Manager();
  if (!manager) return;
  manager->Clear();
  // Only the object manager restarts its chain; a level manager's levels never restart.
  if (auto* objects = dynamic_cast<GenerationManager*>(manager)) objects->ResetGeneration();
}

}  // namespace sj
