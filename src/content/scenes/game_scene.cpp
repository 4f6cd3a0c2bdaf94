#include "content/scenes/game_scene.h"

#include "content/scenes/arena_setup.h"
#include "content/prefabs/audio_setup.h"
#include "content/prefabs/boxer_templates.h"
#include "content/screens/cohort_screens.h"
#include "content/screens/coin_screens_setup.h"
#include "content/scenes/cohort_tests.h"
#include "content/screens/creator_screen.h"
#include "content/prefabs/glove_templates.h"
#include "content/screens/hud_setup.h"
#include "content/autoplay/level_event_printer.h"
#include "content/autoplay/level_fight_printer.h"
#include "content/autoplay/level_loop_bot.h"
#include "content/levels/level_object_templates.h"
#include "content/autoplay/screen_bot.h"
#include "content/screens/screens_setup.h"
#include "content/screens/settings_screen.h"
#include "content/screens/skin_selector_screen.h"
#include "content/scenes/skin_setup.h"
#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/core/time_scale_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/generation/default_collector.h"
#include "game/generation/level_difficulty_manager.h"
#include "game/generation/level_generation_manager.h"
#include "game/levels/level_controller.h"
#include "game/screens/start_panel.h"
#include "game/localization/localization_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/joystick.h"

namespace sj {
namespace {

// The piñata's bonus arena ends every block of levels the progression row shows (five boxes).
constexpr bool USE_BONUS_LEVELS = true;
constexpr int BONUS_LEVEL_EVERY = 5;

// A provider of one set; the boss arena stands in at every boss level, and (with the switch
// above) the bonus arena at the end of every block, sharing those numbers with the boss in turn.
LevelProvider& Provider(Scene& scene, Transform& parent, const char* name,
                        const std::vector<const ObjectTemplate*>& levels,
                        const GameLevelTemplates& special, int bossEvery) {
  auto& provider = scene.CreateObject(name, &parent).AddComponent<LevelProvider>();
  provider.levels = levels;
  if (special.Boss && bossEvery > 0)
    provider.specialLevels.push_back(
        {.Template = special.Boss, .From = bossEvery, .Repeat = bossEvery});
  if (USE_BONUS_LEVELS && special.Bonus)
    provider.specialLevels.push_back(
        {.Template = special.Bonus, .From = BONUS_LEVEL_EVERY, .Repeat = BONUS_LEVEL_EVERY});
  return provider;
}

void BuildLevelManagers(Scene& scene, SceneObject& managers, const GameLevelTemplates& levels,
                        Joystick* joystick) {
  managers.AddComponent<LevelManager>();
  auto& controller = managers.AddComponent<LevelController>();
  controller.Joystick = joystick;
  controller.UseNewLevels = true;  // the regular levels; the switches may pick another set
  controller.UseCameraFreeze = true;
  controller.UseCameraShake = true;

  SceneObject& generationObject = scene.CreateObject("Level Generation Manager");
  generationObject.AddComponent<LevelGenerationManager>();
  SceneObject& generatorObject =
      scene.CreateObject("Level Generator", &generationObject.GetTransform());
  auto& generator = generatorObject.AddComponent<LevelGenerator>();
  generator.collector = &generatorObject.AddComponent<DefaultCollector>();

  SceneObject& providers = scene.CreateObject("Level Providers");
  const int every = controller.BossLevelEvery;
  Transform& at = providers.GetTransform();
  controller.newLevelsProvider = &Provider(scene, at, "New Levels", levels.New, levels, every);
  controller.oldLevelsProvider = &Provider(scene, at, "Old Levels", levels.Old, levels, every);
  controller.dashingLevelsProvider =
      &Provider(scene, at, "Dashing Levels", levels.Dashing, levels, every);
  controller.checkpointsLevelsProvider =
      &Provider(scene, at, "Checkpoint Levels", levels.Checkpoints, levels, every);

  auto& difficulty = managers.AddComponent<LevelDifficultyManager>();
  FillDifficultyTiers(scene, levels.Roster, difficulty);
}

}  // namespace

void BuildGameScene(Scene& scene, const GameSceneOptions& options) {
  const ArenaSetUp arena = SetUpArenaScene(scene);
  SetUpGlovesManager(scene);  // the kinds every boxer makes its gloves from
  RegisterBoxerTemplates(scene);
  const GameLevelTemplates& levels = RegisterGameLevelTemplates(scene);

  // One creation batch, so managers that subscribe when enabled find the level manager.
  scene.BeginCreation();
  SceneObject& managers = scene.CreateObject("Managers");
  BuildLevelManagers(scene, managers, levels, arena.Joystick);
  managers.AddComponent<IncrementalManager>();
  managers.AddComponent<ScoreManager>();
  managers.AddComponent<TimeScaleManager>();
  managers.AddComponent<ABTestsManager>();
  SetUpGameAudio(scene, managers);
  managers.AddComponent<LocalizationManager>();  // loads the device language on its first frame
  managers.AddComponent<LevelEventPrinter>();
  SetUpSkins(scene, managers);
  if (options.SkinSelector) BuildSkinSelectorScreen(scene);
  managers.AddComponent<LevelFightPrinter>();
  // The screens start each level; the level loop bot only fights.
  LevelLoopBot* fighter = nullptr;
  if (options.Autoplay) {
    fighter = &managers.AddComponent<LevelLoopBot>();
    fighter->TouchesToStart = false;
  }
  scene.EndCreation();

  // After the managers: the playing screen follows the level manager from its creation.
  GameScreensSetUp setUp;
  setUp.Joystick = arena.Joystick;
  setUp.MainCamera = arena.MainCamera;
  const GameScreens screens = BuildGameScreens(scene, setUp);
  BuildCoinScreens(scene, screens.Start.Get());
  BuildGameSettings(scene, screens.Start.Get());  // the gear on the start screen opens it
  scene.BeginCreation();
  PlaceCohortTests(scene, managers.GetTransform());  // the validated switches reach the screens
  scene.EndCreation();
  BuildCohortScreens(scene);  // development builds only
  if (options.Creator || scene.IsDevelopmentBuild())
    BuildCreatorScreen(scene, {.OpenOnStart = options.Creator, .Output = nullptr});
  BuildHud(scene, {.MainCamera = arena.MainCamera, .Autoplay = options.Autoplay});
  if (options.Autoplay) {
    auto& bot = scene.CreateObject("Screen Bot").AddComponent<ScreenBot>();
    bot.Screens = screens;
    bot.Fighter = fighter;
  }

  // The level manager has read the stored level; the first level is built on its first frame.
  if (options.StartLevel)
    if (LevelManager* manager = LevelManager::Instance(scene))
      manager->GoToLevelImmediate(*options.StartLevel);
}

}  // namespace sj
