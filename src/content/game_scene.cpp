#include "content/game_scene.h"

#include "content/level_event_printer.h"
#include "content/level_loop_bot.h"
#include "game/levels/level_controller.h"
#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/core/time_scale_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/experiments/ab_tests_manager.h"
#include "platform/core/scene.h"

namespace sj {

void BuildGameScene(Scene& scene, bool autoplay) {
  // One creation batch, so managers that subscribe when enabled find the level manager.
  scene.BeginCreation();
  SceneObject& managers = scene.CreateObject("Managers");
  managers.AddComponent<LevelManager>();
  managers.AddComponent<LevelController>();
  managers.AddComponent<IncrementalManager>();
  managers.AddComponent<ScoreManager>();
  managers.AddComponent<TimeScaleManager>();
  managers.AddComponent<ABTestsManager>();
  managers.AddComponent<LevelEventPrinter>();
  if (autoplay) managers.AddComponent<LevelLoopBot>();
  scene.EndCreation();
}

}  // namespace sj
