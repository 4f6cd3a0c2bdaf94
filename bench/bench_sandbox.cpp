// One headless frame of the sandbox arena with the player and 8 enemy boxers, half of them
// walking: its cost against a 16.7 ms frame, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "alloc_counter.h"
#include "headless_scenes.h"
#include "content/prefabs/boxer_templates.h"
#include "content/scenes/sandbox_scene.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/core/target_list_part.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

constexpr int kEnemies = 8;

void BM_SandboxFrame9Boxers(benchmark::State& state) {
  bench::HeadlessSandbox fight;
  Scene& scene = fight.scene;
  SandboxScene& sandbox = fight.sandbox;
  const BoxerTemplates& templates = RegisterBoxerTemplates(scene);
  std::vector<BoxerParts> enemies = sandbox.Enemies;
  for (int i = static_cast<int>(enemies.size()); i < kEnemies; ++i) {
    glm::vec3 feet(-2.f + 1.3f * static_cast<float>(i - 3), 0.f, 2.5f + 0.6f * static_cast<float>(i % 2));
    SceneObject& root = scene.Instantiate(templates.EnemyBoxer, feet, EulerDegrees({0.f, 180.f, 0.f}),
                                          &sandbox.Part->GetTransform());
    BoxerParts parts = FindBoxerParts(root);
    parts.Boxer->Initialize(sandbox.Part.Get());
    enemies.push_back(parts);
  }
  sandbox.Part->OnPartStart.Raise();
  // Half of them walk slowly from side to side (edge keeping stops them at the arena's end).
  for (std::size_t i = 0; i < enemies.size(); i += 2) {
    if (!enemies[i].Movement) continue;
    enemies[i].Movement->SetDirection({i % 4 == 0 ? 0.4f : -0.4f, 0.f});
    enemies[i].Movement->StartMoving();
  }
  for (int i = 0; i < 180; ++i) scene.RunFrame(1.f / 60.f);  // warm-up: settle, fill buffers

  for (auto _ : state) scene.RunFrame(1.f / 60.f);

  // Counted over frames of our own, outside the timed loop: the benchmark library allocates
  // when its loop starts, which would otherwise show up as a fraction per frame.
  constexpr int kCountedFrames = 600;
  const long long before = bench::AllAllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) scene.RunFrame(1.f / 60.f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllAllocationCount() - before) / kCountedFrames;
  state.counters["boxers"] = static_cast<double>(enemies.size() + 1);
}
BENCHMARK(BM_SandboxFrame9Boxers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
