// AmountGenerationModifier: fills each level with a fixed number of pieces (and the finish
// object): the first level on the first frame, every later one at its OnLevelInit, after the
// previous level's pieces were cleared and the chain restarted at the generator's position.
#pragma once

#include "game/generation/generation_manager_modifier.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class LevelManager;

class AmountGenerationModifier : public GenerationManagerModifier {
 public:
  // Set on the component.
  int NumberOfTemplates = 1;
  bool GenerateFinish = true;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override { Generate(); }

  // NumberOfTemplates generations, then the finish object when GenerateFinish.
  void Generate();

 private:
  void HandleLevelInit();
  void HandleLevelComplete();

  bool shouldGenerateOnStart = true;
  Subscription levelInitSubscription;
  Subscription levelCompleteSubscription;
};

}  // namespace sj
