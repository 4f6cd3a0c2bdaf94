// The level objects: building the bonus arena (the piñata, its bouncy blocks) from its template,
// and one headless frame of that arena after a burst, with the 125 spilled coins falling and
// settling and a shattered pane's 14 shards in the air, against a 16.7 ms frame, with heap
// allocations per frame once the coins rest.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "content/scenes/game_scene.h"
#include "content/levels/level_objects.h"
#include "game/arena/destructible_glass.h"
#include "game/levels/level_behaviour.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct BonusScene {
  BonusScene() {
    scene.GetLog().SetMinimumLevel(LogLevel::Error);
    scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
    BuildGameScene(scene);
    scene.RunFrame(kFrame);
    bonus = scene.Templates().Find("bonus");
  }
  Scene scene;
  const ObjectTemplate* bonus = nullptr;
};

void BM_BuildBonusArena(benchmark::State& state) {
  BonusScene s;
  if (!s.bonus) return state.SkipWithError("no bonus arena");
  for (auto _ : state) {
    SceneObject& root = s.scene.Instantiate(*s.bonus);
    root.GetComponent<LevelBehaviour>()->GenerateParts();
    state.PauseTiming();
    s.scene.Destroy(root);
    s.scene.RunFrame(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildBonusArena)->Unit(benchmark::kMillisecond);

void BM_BonusArenaFrameAfterBurst(benchmark::State& state) {
  BonusScene s;
  if (!s.bonus) return state.SkipWithError("no bonus arena");
  Scene& scene = s.scene;
  SceneObject& root =
      scene.Instantiate(*s.bonus, glm::vec3(0.f, 0.f, 40.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  root.GetComponent<LevelBehaviour>()->GenerateParts();
  const ObjectTemplate& coin = RegisterLevelObjectTemplates(scene).SpilledCoin;
  const glm::vec3 pinata(0.f, 1.6f, 41.5f);
  Random& random = scene.GetRandom();
  for (int i = 0; i < 125; ++i) {
    SceneObject& made = scene.Instantiate(coin, &root.GetTransform());
    made.GetTransform().SetPosition(pinata + random.OnUnitSphere() * 0.1f);
    made.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.f, 0.f, 1.f) + random.OnUnitSphere());
  }
  SceneObject& pane =
      BuildGlassPane(scene, root, "Glass Pane", {{0.f, 0.f, 38.f}, {4.f, 2.f, 0.1f}, 0.f});
  pane.GetComponent<DestructibleGlass>()->Break({0.f, 1.f, 37.5f});

  for (auto _ : state) scene.RunFrame(kFrame);  // the first frames carry the fall

  for (int i = 0; i < 240; ++i) scene.RunFrame(kFrame);  // coins at rest, shards gone
  constexpr int kCountedFrames = 300;
  const long long before = bench::AllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) scene.RunFrame(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / kCountedFrames;
}
BENCHMARK(BM_BonusArenaFrameAfterBurst)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
