#include "game/cohorts/tests/validated_ab_tests.h"

#include "game/core/level_settings.h"
#include "game/economy/incremental_manager.h"
#include "platform/core/scene.h"

namespace sj {

void ValidatedABTests::OnCreated() {
  if (ApplyScreenSwitches) ApplyScreenSwitches();
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene())) {
    economy->OnUpgradeStats.Raise();
    economy->IsStretchFake = true;
  }
  if (LevelSettings* settings = FindLevelSettings(GetScene())) {
    settings->UseNewLevels = true;
    settings->UseCameraShake = true;
  }
}

}  // namespace sj
