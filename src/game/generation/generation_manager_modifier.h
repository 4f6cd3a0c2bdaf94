// GenerationManagerModifier: the base of the components that drive a generation manager on the
// same scene object (when to generate, what to add, what to clear). It finds the manager when
// created, or on first use when it was added before the manager.
#pragma once

#include "game/generation/generation_manager_base.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class GenerationManagerModifier : public Component {
 public:
  void OnCreated() override { FindManager(); }

 protected:
  // The manager on this scene object, or null (none, or it is gone).
  IGenerationManager* Manager() {
    if (!generationManager) FindManager();
    return dynamic_cast<IGenerationManager*>(generationManager.Get());
  }

 private:
  void FindManager() {
    generationManager = dynamic_cast<Component*>(GetComponent<IGenerationManager>());
  }

  Ref<Component> generationManager;
};

}  // namespace sj
