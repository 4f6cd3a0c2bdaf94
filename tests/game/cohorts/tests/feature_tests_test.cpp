// The cohort tests: each one's switches applied for its cohort and withdrawn when the cohort
// changes away (a table of test, switch and value), the order of the cohort events, an unknown
// cohort, and which tests rebuild the level when they turn off.
#include "game/cohorts/tests/feature_tests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/cohorts/polish_ab_test.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {
namespace {

// The level controller's stand-in: it only carries the settings.
struct SettingsCarrier : Component {
  LevelSettings Settings;
  void OnCreated() override { RegisterLevelSettings(*this, Settings); }
};

class CohortWorld {
 public:
  CohortWorld() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    PublisherSdk::SetCohortNames(scene, {"none", "a", "b"});
    levels = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    economy = &scene.CreateObject("Incremental Manager").AddComponent<IncrementalManager>();
    manager = &scene.CreateObject("AB Tests Manager").AddComponent<ABTestsManager>();
    settings = &scene.CreateObject("Level Controller").AddComponent<SettingsCarrier>().Settings;
  }
  template <class T>
  T& AddTest(const std::string& cohort) {
    scene.BeginCreation();
    T& test = scene.CreateObject("Test").AddComponent<T>();
    test.CohortName = cohort;
    scene.EndCreation();
    return test;
  }
  void Frame() { scene.RunFrame(1.f / 60); }

  Scene scene;
  LogCapture capture;
  LevelManager* levels = nullptr;
  IncrementalManager* economy = nullptr;
  ABTestsManager* manager = nullptr;
  LevelSettings* settings = nullptr;
};

struct SwitchCase {
  const char* Name;
  std::function<ABTest&(CohortWorld&)> Add;
  std::function<bool(CohortWorld&)> IsOn;  // the switch reads as applied
  std::function<void(CohortWorld&)> Prepare = nullptr;  // the switch's state before any test
};

template <class T>
ABTest& Add(CohortWorld& w) {
  return w.AddTest<T>("a");
}

const std::vector<SwitchCase>& SwitchCases() {
  static const std::vector<SwitchCase> cases = {
      {"accuracy", Add<AccuracyABTest>, [](CohortWorld& w) { return w.settings->UseAccuracy; }},
      {"bigger curves", Add<BiggerCurvesABTest>, [](CohortWorld& w) { return w.settings->UseBiggerCurves; }},
      {"camera freeze", Add<CameraFreezeABTest>, [](CohortWorld& w) { return w.settings->UseCameraFreeze; }},
      {"camera shake", Add<CameraShakeABTest>, [](CohortWorld& w) { return w.settings->UseCameraShake; }},
      {"dashing", Add<DashingABTest>, [](CohortWorld& w) { return w.settings->UseDashing; }},
      {"multiple enemies", Add<MultipleEnemiesABTest>, [](CohortWorld& w) { return w.settings->UseMultipleEnemies; }},
      {"new gloves", Add<NewGlovesABTest>, [](CohortWorld& w) { return w.settings->UseNewGloves; }},
      {"new haptic", Add<NewHapticABTest>, [](CohortWorld& w) { return w.settings->UseNewHaptic; }},
      {"new levels", Add<NewLevelsABTest>, [](CohortWorld& w) { return w.settings->UseNewLevels; }},
      {"shields", Add<ShieldsABTest>, [](CohortWorld& w) { return w.settings->UseShields; }},
      {"typed enemies", Add<EnemyTypesABTest>, [](CohortWorld& w) { return w.settings->UseTypedEnemies; }},
      {"one punch", Add<OnePunchToDieABTest>, [](CohortWorld& w) { return w.settings->OnePunchToDie; }},
      {"old control", Add<OldControlABTest>, [](CohortWorld& w) { return !w.settings->UseCameraShake; },
       [](CohortWorld& w) { w.settings->UseCameraShake = true; }},  // as the validated switches leave it
      {"checkpoints", Add<CheckpointsABTest>,
       [](CohortWorld& w) { return w.settings->UseCheckpoints && w.settings->NumberOfGeneratedLevelsAtATime == 1; }},
      {"crowds", Add<CrowdLevelsABTest>,
       [](CohortWorld& w) { return w.settings->UseCrowdLevels && w.settings->UseNewHaptic; }},
      {"crowd every four", Add<CrowdEveryFourLevelsABTest>,
       [](CohortWorld& w) { return w.settings->FullCrowdEveryFourLevels && w.settings->UseCrowdLevels; }},
      {"new progression", Add<NewProgressionABTest>,
       [](CohortWorld& w) { return w.settings->PartsPerLevel == 4 && w.settings->NumberOfGeneratedLevelsAtATime == 2; }},
      {"better ai", Add<BetterAIABTest>, [](CohortWorld& w) { return w.manager->UseExtendedAIMark; }},
      {"health bar", Add<PlayerHealthBarABTest>, [](CohortWorld& w) { return w.manager->UseFadingPlayerHealthBar; }},
      {"counter stretch", Add<CounterStretchABTest>, [](CohortWorld& w) { return w.economy->IsStretchFake; }},
      {"economy", Add<EconomyABTest>, [](CohortWorld& w) { return w.economy->IsEconomyABTest(); }},
      {"less ads", Add<LessAdsABTest>, [](CohortWorld& w) { return w.manager->levelsPerAd == 5 && w.manager->beforeAdsTime == 45; }},
      {"ad every island", Add<AdEveryIslandABTest>,
       [](CohortWorld& w) { return PublisherSdk::Settings(w.scene).LevelsPerAd == 0; }},
      {"polish", Add<PolishABTest>,
       [](CohortWorld& w) { return PolishABTest::IsEnabled(w.scene) && w.settings->UseBiggerCurves; }},
  };
  return cases;
}

TEST(CohortSwitchTest, EachTestAppliesForItsCohortAndWithdrawsOnAChangeAwayAndBack) {
  for (const SwitchCase& c : SwitchCases()) {
    CohortWorld world;
    world.Frame();  // the manager's first frame
    if (c.Prepare) c.Prepare(world);
    ABTest& test = c.Add(world);
    world.Frame();
    EXPECT_FALSE(c.IsOn(world)) << c.Name << ": on without its cohort";
    world.manager->SetPlayerCohort("a");
    EXPECT_TRUE(test.IsActive()) << c.Name;
    EXPECT_TRUE(c.IsOn(world)) << c.Name << ": not applied";
    world.manager->SetPlayerCohort("b");
    EXPECT_FALSE(test.IsActive()) << c.Name;
    EXPECT_FALSE(c.IsOn(world)) << c.Name << ": not withdrawn";
    world.manager->SetPlayerCohort("a");  // and back: whole again, nothing half switched
    EXPECT_TRUE(c.IsOn(world)) << c.Name << ": not applied again";
  }
}

TEST(CohortEventsTest, AllTestsTurnOffBeforeAnyTurnsOnAndTheEndComesOnceAtStart) {
  CohortWorld world;
  std::vector<std::string> events;
  world.manager->CohortChangeStart.Subscribe([&] { events.push_back("start"); });
  world.manager->CohortChange.Subscribe([&] { events.push_back("change"); });
  world.manager->CohortChangeEnd.Subscribe([&] { events.push_back("end"); });
  PublisherSdk::SetCohort(world.scene, "a");
  ABTest& first = world.AddTest<AccuracyABTest>("a");
  ABTest& second = world.AddTest<ShieldsABTest>("a");  // two tests of one cohort both apply
  world.Frame();
  world.Frame();
  EXPECT_EQ(events, std::vector<std::string>{"end"});
  EXPECT_TRUE(first.IsActive());
  EXPECT_TRUE(second.IsActive());

  // b's test turns on only after a's have turned off: it sees the shared flag cleared first.
  struct Observer : ABTest {
    bool sawAccuracyOff = false;
    void ApplyABTest() override { sawAccuracyOff = !FindLevelSettings(GetScene())->UseAccuracy; }
  };
  auto& observer = world.AddTest<Observer>("b");
  world.Frame();
  events.clear();
  world.manager->SetPlayerCohort("b");
  EXPECT_EQ(events, (std::vector<std::string>{"start", "change", "end"}));
  EXPECT_TRUE(observer.sawAccuracyOff);
  EXPECT_FALSE(first.IsActive());
}

TEST(CohortEventsTest, AnUnknownCohortSwitchesNothingAndSaysSo) {
  CohortWorld world;
  world.AddTest<AccuracyABTest>("a");
  world.Frame();
  world.manager->SetPlayerCohort("zeta");
  EXPECT_FALSE(world.settings->UseAccuracy);
  EXPECT_TRUE(world.capture.Contains("\"zeta\" is not one of the game's cohorts"));
  EXPECT_EQ(world.manager->GetPlayerCohort(), "zeta");
}

TEST(CohortEventsTest, TypedEnemiesOffKeepsTheLevelWhileNewProgressionOffRestartsItOnTheStartScreen) {
  CohortWorld world;
  world.Frame();
  int completions = 0;
  world.levels->OnLevelComplete.Subscribe([&] { ++completions; });
  world.AddTest<EnemyTypesABTest>("a");
  world.AddTest<NewProgressionABTest>("a");
  world.Frame();
  world.manager->SetPlayerCohort("a");
  const int afterApply = completions;
  EXPECT_GT(afterApply, 0);  // both regenerate when they turn on
  world.levels->CompleteLevel();
  ASSERT_EQ(world.levels->LevelState(), LevelStateType::NotPlaying);
  const int before = completions;
  world.manager->SetPlayerCohort("b");
  // The enemy-types test leaves the level alone; the progression test restarts it (one
  // completion, then playing again) even from the start screen.
  EXPECT_EQ(completions, before + 1);
  EXPECT_EQ(world.levels->LevelState(), LevelStateType::Playing);
}

}  // namespace
}  // namespace sj
