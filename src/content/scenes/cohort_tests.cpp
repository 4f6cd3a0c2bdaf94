#include "content/scenes/cohort_tests.h"

#include <algorithm>
#include <sstream>

#include "game/cohorts/tests/feature_tests.h"
#include "game/cohorts/tests/validated_ab_tests.h"
#include "game/core/level_settings.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/cohorts/polish_ab_test.h"
#include "game/coins/coins_panel.h"
#include "game/screens/perfect_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/win_panel.h"
#include "game/skins/skins_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {
namespace {

template <class T>
void Place(Scene& scene, Transform& parent, const char* cohort) {
  scene.CreateObject(std::string("Cohort Test ") + cohort, &parent).AddComponent<T>().CohortName =
      cohort;
}

// Prints the features in force after every cohort change, so a run shows what it played with.
class FeaturePrinter : public Component {
 public:
  void OnFirstFrame() override {
    if (ABTestsManager* manager = ABTestsManager::Instance(GetScene()))
      changed = manager->CohortChangeEnd.SubscribeScoped(
          [this] { GetScene().GetLog().Info(FeaturesInForce(GetScene())); });
  }

 private:
  Subscription changed;
};

// The screens' validated switches: every win pays an award, the start screen offers the
// upgrades, the coin counter stays up.
void ApplyValidatedScreenSwitches(Scene& scene) {
  PanelRegistry& panels = PanelRegistry::Of(scene);
  if (WinPanel* win = panels.Get<WinPanel>()) win->ShouldGiveAward = true;
  if (StartPanel* start = panels.Get<StartPanel>()) start->HasIncremental = true;
  if (CoinsPanel* coins = panels.Get<CoinsPanel>()) coins->ShowCoins = true;
}

}  // namespace

const std::vector<std::string>& GameCohortNames() {
  static const std::vector<std::string> names = {
      "none",          "accuracy",       "ad_every_island", "better_ai",      "bigger_curves",
      "camera_freeze", "camera_shake",   "checkpoints",     "counter_stretch", "crowd_every_four",
      "crowd_levels",  "dashing",        "economy",         "enemy_types",     "incremental",
      "less_ads",      "multiple_enemies", "new_gloves",    "new_haptic",      "new_levels",
      "new_progression", "old_control",  "one_punch",       "perfect",         "health_bar",
      "polish",        "shields"};
  return names;
}

void PlaceCohortTests(Scene& scene, Transform& parent) {
  PublisherSdk::SetCohortNames(scene, GameCohortNames());
  const std::string cohort = PublisherSdk::GetCurrentCohort(scene);
  const auto& names = GameCohortNames();
  if (std::find(names.begin(), names.end(), cohort) == names.end())
    scene.GetLog().Warning("cohort \"" + cohort + "\" is not one of the game's cohorts: no feature answers to it");
  scene.CreateObject("Validated Tests", &parent).AddComponent<ValidatedABTests>().ApplyScreenSwitches =
      [&scene] { ApplyValidatedScreenSwitches(scene); };
  Place<AccuracyABTest>(scene, parent, "accuracy");
  Place<AdEveryIslandABTest>(scene, parent, "ad_every_island");
  Place<BetterAIABTest>(scene, parent, "better_ai");
  Place<BiggerCurvesABTest>(scene, parent, "bigger_curves");
  Place<CameraFreezeABTest>(scene, parent, "camera_freeze");
  Place<CameraShakeABTest>(scene, parent, "camera_shake");
  Place<CheckpointsABTest>(scene, parent, "checkpoints");
  Place<CounterStretchABTest>(scene, parent, "counter_stretch");
  Place<CrowdEveryFourLevelsABTest>(scene, parent, "crowd_every_four");
  Place<CrowdLevelsABTest>(scene, parent, "crowd_levels");
  Place<DashingABTest>(scene, parent, "dashing");
  Place<EconomyABTest>(scene, parent, "economy");
  Place<EnemyTypesABTest>(scene, parent, "enemy_types");
  Place<IncrementalABTest>(scene, parent, "incremental");
  Place<LessAdsABTest>(scene, parent, "less_ads");
  Place<MultipleEnemiesABTest>(scene, parent, "multiple_enemies");
  Place<NewGlovesABTest>(scene, parent, "new_gloves");
  Place<NewHapticABTest>(scene, parent, "new_haptic");
  Place<NewLevelsABTest>(scene, parent, "new_levels");
  auto& progression =
      scene.CreateObject("Cohort Test new_progression", &parent).AddComponent<NewProgressionABTest>();
  progression.CohortName = "new_progression";
  progression.OnLevelsPerSkin = [&scene](int levels) {
    if (SkinsManager* skins = SkinsManager::Instance(scene)) skins->SetLevelsPerSkin(levels);
  };
  Place<OldControlABTest>(scene, parent, "old_control");
  Place<OnePunchToDieABTest>(scene, parent, "one_punch");
  Place<PerfectABTest>(scene, parent, "perfect");
  Place<PlayerHealthBarABTest>(scene, parent, "health_bar");
  Place<PolishABTest>(scene, parent, "polish");
  Place<ShieldsABTest>(scene, parent, "shields");
  scene.CreateObject("Feature Printer", &parent).AddComponent<FeaturePrinter>();
}

std::string FeaturesInForce(Scene& scene) {
  std::ostringstream line;
  line << "features: cohort=" << PublisherSdk::GetCurrentCohort(scene);
  auto flag = [&](const char* name, bool on) {
    if (on) line << ' ' << name;
  };
  if (const LevelSettings* s = FindLevelSettings(scene)) {
    flag("UseCrowdLevels", s->UseCrowdLevels);
    flag("FullCrowdEveryFourLevels", s->FullCrowdEveryFourLevels);
    flag("OnePunchToDie", s->OnePunchToDie);
    flag("UseNewHaptic", s->UseNewHaptic);
    flag("UseBiggerCurves", s->UseBiggerCurves);
    flag("UseNewGloves", s->UseNewGloves);
    flag("UseCameraFreeze", s->UseCameraFreeze);
    flag("UseCameraShake", s->UseCameraShake);
    flag("UseShields", s->UseShields);
    flag("UseDashing", s->UseDashing);
    flag("UseCheckpoints", s->UseCheckpoints);
    flag("UseAccuracy", s->UseAccuracy);
    flag("UseMultipleEnemies", s->UseMultipleEnemies);
    flag("UseTypedEnemies", s->UseTypedEnemies);
    flag("UseNewLevels", s->UseNewLevels);
    line << " PartsPerLevel=" << s->PartsPerLevel
         << " LevelsAhead=" << s->NumberOfGeneratedLevelsAtATime;
  }
  if (const ABTestsManager* m = ABTestsManager::Instance(scene)) {
    flag("UseExtendedAIMark", m->UseExtendedAIMark);
    flag("UseFadingPlayerHealthBar", m->UseFadingPlayerHealthBar);
    line << " ads=" << m->beforeAdsTime << '/' << m->betweenAdsTime << '/' << m->levelsPerAd;
  }
  if (const IncrementalManager* e = IncrementalManager::Instance(scene)) {
    flag("IsStretchFake", e->IsStretchFake);
    flag("EconomyABTest", e->IsEconomyABTest());
  }
  flag("Polish", PolishABTest::IsEnabled(scene));
  if (const PerfectPanel* perfect = PanelRegistry::Of(scene).Get<PerfectPanel>())
    flag("Perfect", perfect->IsPerfectEnabled);
  return line.str();
}

}  // namespace sj
