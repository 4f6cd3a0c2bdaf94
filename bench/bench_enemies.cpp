// One headless frame of the sandbox with the enemies' brains on: three enemies planning, walking,
// punching and resting at a player who stands still (stood up again whenever knocked out). Its
// cost against a 16.7 ms frame, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "headless_scenes.h"
#include "content/scenes/sandbox_scene.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

void BM_SandboxFrameWithEnemyBrains(benchmark::State& state) {
  bench::HeadlessSandbox fight;
  Scene& scene = fight.scene;
  const SandboxScene& sandbox = fight.sandbox;
  // Past the warm-up, and long enough for every action to have run and its buffers to grow.
  const int warmUp = static_cast<int>((SandboxReferee::FIGHT_DELAY + 20.f) * 60.f);
  for (int i = 0; i < warmUp; ++i) scene.RunFrame(1.f / 60.f);

  for (auto _ : state) scene.RunFrame(1.f / 60.f);

  constexpr int kCountedFrames = 600;
  const long long before = bench::AllAllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) scene.RunFrame(1.f / 60.f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllAllocationCount() - before) / kCountedFrames;
  state.counters["enemies"] = static_cast<double>(sandbox.Brains.size());
}
BENCHMARK(BM_SandboxFrameWithEnemyBrains)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
