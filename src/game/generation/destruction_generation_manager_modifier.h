// DestructionGenerationManagerModifier: clears everything the manager generated when the
// modifier is destroyed (with its scene object, usually), so no pieces outlive their manager.
#pragma once

#include "game/generation/generation_manager_modifier.h"
#include "platform/core/scene.h"

namespace sj {

class DestructionGenerationManagerModifier : public GenerationManagerModifier {
 public:
  // Set on the component.
  bool _clear = true;

  void OnDestroyed() override {
    // At the end of the run the scene takes everything down anyway.
    if (!_clear || GetScene().IsTearingDown()) return;
    if (IGenerationManager* manager = Manager()) manager->Clear();
  }
};

}  // namespace sj
