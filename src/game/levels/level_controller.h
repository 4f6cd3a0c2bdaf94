// The level controller: builds each level from the level generator, activates its first part
// and tears down what lies behind; it also carries the game's feature settings (LevelSettings),
// which the cohort switches write and lower folders read through FindLevelSettings.
#pragma once

#include "game/core/level_settings.h"
#include "game/core/singleton_component.h"

namespace sj {

class LevelController : public SingletonComponent<LevelController>, public LevelSettings {
 public:
  void OnCreated() override {
    SingletonComponent::OnCreated();
    RegisterLevelSettings(*this, *this);
  }
};

}  // namespace sj
