// The game scene's levels: building one level from its object template (geometry, bodies, meshes,
// the player and enemy boxers, the part's set-up) as the level controller does for each level
// ahead, for a typical and the largest template; and one headless frame of a level being played
// with the player and 3 enemy boxers, against a 16.7 ms frame, with heap allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "headless_scenes.h"
#include "content/scenes/game_scene.h"
#include "game/core/level_manager.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

void BuildLevel(benchmark::State& state, const char* name) {
  Scene scene;
  bench::MakeHeadless(scene, LogLevel::Error);
  BuildGameScene(scene);
  scene.RunFrame(1.f / 60.f);
  const ObjectTemplate* level = scene.Templates().Find(name);
  if (!level) {
    state.SkipWithError("no such level template");
    return;
  }
  int boxers = 0;
  for (auto _ : state) {
    SceneObject& root = scene.Instantiate(*level);
    root.GetComponent<LevelBehaviour>()->GenerateParts();
    state.PauseTiming();
    // The parts are the level's "Part N" children, each with its player and enemies.
    std::vector<LevelPartBehaviour*> parts;
    root.GetComponentsInChildren<LevelPartBehaviour>(parts, true);
    boxers = 0;
    for (const LevelPartBehaviour* part : parts) boxers += 1 + static_cast<int>(part->GetEnemies().size());
    scene.Destroy(root);
    scene.RunFrame(1.f / 60.f);
    state.ResumeTiming();
  }
  state.counters["boxers"] = boxers;
}

// One part, ropes round an open mat, four enemies.
void BM_BuildGameLevelTypical(benchmark::State& state) { BuildLevel(state, "open_mat"); }
// Two rooms with ropes and a pixel picture: the most objects of the shipped sets.
void BM_BuildGameLevelLargest(benchmark::State& state) { BuildLevel(state, "two_rooms"); }
BENCHMARK(BM_BuildGameLevelTypical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildGameLevelLargest)->Unit(benchmark::kMillisecond);

// Level 2 of the regular set (corner_pocket): the player and 3 enemies standing, started.
void BM_GameLevelFrame4Boxers(benchmark::State& state) {
  Scene scene;
  bench::MakeHeadless(scene, LogLevel::Error);
  BuildGameScene(scene, {.StartLevel = 2});
  scene.RunFrame(1.f / 60.f);
  LevelManager::Instance(scene)->StartLevel();
  for (int i = 0; i < 180; ++i) scene.RunFrame(1.f / 60.f);  // warm-up: settle, fill buffers

  for (auto _ : state) scene.RunFrame(1.f / 60.f);

  constexpr int kCountedFrames = 600;
  const long long before = bench::AllAllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) scene.RunFrame(1.f / 60.f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllAllocationCount() - before) / kCountedFrames;
  const LevelBehaviour* level = LevelController::Instance(scene)->CurrentLevelBehaviour.Get();
  state.counters["enemies"] =
      level ? static_cast<double>(level->GetCurrentLevelPart()->GetEnemies().size()) : 0.0;
}
BENCHMARK(BM_GameLevelFrame4Boxers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
