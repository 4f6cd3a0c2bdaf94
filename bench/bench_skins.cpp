// A blended skin change over a full level of the game scene: each frame of the blend the two
// skins are blended and every skin setter of the scene (sky, sun, fog, floors, walls, ropes,
// boxers, gloves, arms, effects) applies the step; with heap allocations per step, which must be
// none after warm-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"
#include "content/scenes/game_scene.h"
#include "game/skins/skin_color_setter_fog_behaviour.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skins_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/render/render.h"

namespace sj {
namespace {

void BM_SkinBlendStepFullLevel(benchmark::State& state) {
  Scene scene;
  scene.SetHeadless(true);
  scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
  BuildGameScene(scene);
  for (int i = 0; i < 120; ++i) scene.RunFrame(1.f / 60.f);
  SkinsManager& skins = *SkinsManager::Instance(scene);
  std::vector<SkinSetter*> setters;
  scene.FindComponents<SkinSetter>(setters);
  std::vector<SkinColorSetterFogBehaviour*> looks;
  scene.FindComponents<SkinColorSetterFogBehaviour>(looks);
  const Skin& from = *skins.Skins()[0];
  const Skin& to = *skins.Skins()[1];
  Skin step;
  Skin::LerpInto(step, from, to, 0.f, skins.SkinsTagManager());
  float t = 0.f;
  const auto frame = [&] {
    t = t >= 1.f ? 0.f : t + 1.f / 60.f;
    Skin::LerpInto(step, from, to, t, skins.SkinsTagManager());
    for (SkinSetter* setter : setters) setter->SetSkin(step);
    for (SkinColorSetterFogBehaviour* look : looks) look->ChangeSkin(step);
  };
  for (int i = 0; i < 60; ++i) frame();  // warm-up: own material copies, key storage
  const long long before = bench::AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["setters"] = static_cast<double>(setters.size());
}
BENCHMARK(BM_SkinBlendStepFullLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
