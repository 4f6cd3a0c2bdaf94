#include "game/cohorts/tests/feature_tests.h"

#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/generation/level_generation_manager.h"
#include "game/screens/perfect_panel.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

LevelSettings* Settings(Scene& scene) { return FindLevelSettings(scene); }

void SetPacing(Scene& scene, int before, int between, int perAd) {
  if (ABTestsManager* manager = ABTestsManager::Instance(scene))
    manager->SetAdsConditions(before, between, perAd);
}

void ClearGeneratedLevels(Scene& scene) {
  if (LevelGenerationManager* generation = LevelGenerationManager::Instance(scene))
    generation->Clear();
}

}  // namespace

void RegenerateLevels(Scene& scene) {
  ClearGeneratedLevels(scene);
  LevelManager* levels = LevelManager::Instance(scene);
  if (!levels) return;
  if (levels->LevelState() != LevelStateType::Playing)
    levels->CompleteLevel();
  else
    levels->RestartLevel();
}

void SetLevelFlag(Scene& scene, bool LevelSettings::*flag, bool value, bool regenerate) {
  if (LevelSettings* settings = Settings(scene)) settings->*flag = value;
  if (regenerate) RegenerateLevels(scene);
}

void AdEveryIslandABTest::ApplyABTest() { SetPacing(GetScene(), 30, 30, 0); }
void AdEveryIslandABTest::DisableABTest() { SetPacing(GetScene(), 30, 30, 3); }

void LessAdsABTest::ApplyABTest() { SetPacing(GetScene(), 45, 45, 5); }
void LessAdsABTest::DisableABTest() { SetPacing(GetScene(), 30, 30, 3); }

void BetterAIABTest::ApplyABTest() {
  if (ABTestsManager* manager = ABTestsManager::Instance(GetScene())) manager->UseExtendedAIMark = true;
}
void BetterAIABTest::DisableABTest() {
  if (ABTestsManager* manager = ABTestsManager::Instance(GetScene())) manager->UseExtendedAIMark = false;
}

void CheckpointsABTest::ApplyABTest() {
  if (LevelSettings* settings = Settings(GetScene())) {
    settings->UseCheckpoints = true;
    settings->NumberOfGeneratedLevelsAtATime = 1;
  }
  RegenerateLevels(GetScene());
}
void CheckpointsABTest::DisableABTest() {
  if (LevelSettings* settings = Settings(GetScene())) {
    settings->UseCheckpoints = false;
    settings->NumberOfGeneratedLevelsAtATime = 4;
  }
  RegenerateLevels(GetScene());
}

void CounterStretchABTest::ApplyABTest() {
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene())) economy->IsStretchFake = true;
}
void CounterStretchABTest::DisableABTest() {
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene())) economy->IsStretchFake = false;
}

void CrowdEveryFourLevelsABTest::ApplyABTest() {
  if (LevelSettings* settings = Settings(GetScene()))
    settings->UseCrowdLevels = settings->FullCrowdEveryFourLevels = settings->UseNewHaptic = true;
  RegenerateLevels(GetScene());
}
void CrowdEveryFourLevelsABTest::DisableABTest() {
  if (LevelSettings* settings = Settings(GetScene()))
    settings->UseCrowdLevels = settings->FullCrowdEveryFourLevels = settings->UseNewHaptic = false;
  RegenerateLevels(GetScene());
}

void CrowdLevelsABTest::ApplyABTest() {
  if (LevelSettings* settings = Settings(GetScene()))
    settings->UseCrowdLevels = settings->UseNewHaptic = true;
  RegenerateLevels(GetScene());
}
void CrowdLevelsABTest::DisableABTest() {
  if (LevelSettings* settings = Settings(GetScene()))
    settings->UseCrowdLevels = settings->UseNewHaptic = false;
  RegenerateLevels(GetScene());
}

void EconomyABTest::ApplyABTest() {
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene())) {
    economy->SetIsEconomyABTest(true);
    economy->OnUpgradeStats.Raise();
  }
}
void EconomyABTest::DisableABTest() {
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene())) {
    economy->SetIsEconomyABTest(false);
    economy->OnUpgradeStats.Raise();
  }
}

void EnemyTypesABTest::ApplyABTest() { SetLevelFlag(GetScene(), &LevelSettings::UseTypedEnemies, true, true); }
void EnemyTypesABTest::DisableABTest() { SetLevelFlag(GetScene(), &LevelSettings::UseTypedEnemies, false, false); }

void NewProgressionABTest::ApplyABTest() {
  if (LevelSettings* settings = Settings(GetScene())) {
    settings->PartsPerLevel = 4;
    settings->NumberOfGeneratedLevelsAtATime = 2;
  }
  if (OnLevelsPerSkin) OnLevelsPerSkin(1);
  RegenerateLevels(GetScene());
}
void NewProgressionABTest::DisableABTest() {
  if (LevelSettings* settings = Settings(GetScene())) {
    settings->PartsPerLevel = 1;
    settings->NumberOfGeneratedLevelsAtATime = 4;
  }
  if (OnLevelsPerSkin) OnLevelsPerSkin(4);
  // Back to one part a level at once, even on the start screen.
  ClearGeneratedLevels(GetScene());
  if (LevelManager* levels = LevelManager::Instance(GetScene())) levels->RestartLevel();
}

void OldControlABTest::ApplyABTest() { SetLevelFlag(GetScene(), &LevelSettings::UseCameraShake, false, true); }
void OldControlABTest::DisableABTest() { SetLevelFlag(GetScene(), &LevelSettings::UseCameraShake, true, true); }

void OnePunchToDieABTest::ApplyABTest() {
  if (LevelSettings* settings = Settings(GetScene())) settings->OnePunchToDie = true;
  if (OnRefreshUpgrades) OnRefreshUpgrades();
  RegenerateLevels(GetScene());
}
void OnePunchToDieABTest::DisableABTest() {
  if (LevelSettings* settings = Settings(GetScene())) settings->OnePunchToDie = false;
  if (OnRefreshUpgrades) OnRefreshUpgrades();
  RegenerateLevels(GetScene());
}

void PlayerHealthBarABTest::ApplyABTest() {
  if (ABTestsManager* manager = ABTestsManager::Instance(GetScene())) manager->UseFadingPlayerHealthBar = true;
  RegenerateLevels(GetScene());
}
void PlayerHealthBarABTest::DisableABTest() {
  if (ABTestsManager* manager = ABTestsManager::Instance(GetScene())) manager->UseFadingPlayerHealthBar = false;
  RegenerateLevels(GetScene());
}

void PerfectABTest::ApplyABTest() {
  if (PerfectPanel* screen = PanelRegistry::Of(GetScene()).Get<PerfectPanel>()) {
    screen->IsPerfectEnabled = true;
    screen->Open();
    screen->Settings.OpensWithParent = true;
  }
}
void PerfectABTest::DisableABTest() {
  if (PerfectPanel* screen = PanelRegistry::Of(GetScene()).Get<PerfectPanel>()) {
    screen->IsPerfectEnabled = false;
    screen->Close();
    screen->Settings.OpensWithParent = false;
  }
}

}  // namespace sj
