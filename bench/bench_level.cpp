// Building one level's geometry from its template (floors, ropes, walls, markers, pixel tiles),
// as the level controller does for every level ahead: a typical template and the largest one.
#include <benchmark/benchmark.h>

#include "content/levels/level_geometry.h"
#include "content/levels/level_template.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

LevelTemplateData Load(const char* set, const char* name) {
  Log log;
  log.SetStderr(false);
  for (LevelTemplateData& level : LoadLevelSet(LevelDirectory() / set, log).Templates)
    if (level.Name == name) return level;
  return BuiltInLevelTemplate();
}

void BuildAndDestroy(benchmark::State& state, const LevelTemplateData& level) {
  Scene scene;
  scene.GetLog().SetMinimumLevel(LogLevel::Warning);
  for (auto _ : state) {
    SceneObject& root = scene.CreateObject("Level");
    benchmark::DoNotOptimize(BuildLevelGeometry(scene, level, root));
    state.PauseTiming();
    scene.Destroy(root);
    scene.RunFrame(1.f / 60.f);
    state.ResumeTiming();
  }
}

// One part, ropes round an open mat.
void BM_BuildLevelTypical(benchmark::State& state) { BuildAndDestroy(state, Load("new", "open_mat")); }
// Two parts, ropes round both rooms and a pixel picture: about 75 objects, the most of the
// shipped sets (a typical one has about 30).
void BM_BuildLevelLargest(benchmark::State& state) { BuildAndDestroy(state, Load("new", "two_rooms")); }
BENCHMARK(BM_BuildLevelTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildLevelLargest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
