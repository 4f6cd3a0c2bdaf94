// Cost of the renderer's CPU side on the showcase scene, headless: gathering a frame (effects,
// culling, sorting, dynamic geometry), a whole scene frame, a per-frame mesh deformation and a
// particle system's step; with heap allocations per frame, which must be none after warm-up.
// The GPU side is measured by the windowed run: springjab --scene showcase --frames 600.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"

#include "content/scenes/showcase_scene.h"
#include "platform/render/primitives.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

void CountAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_RenderGatherShowcase(benchmark::State& state) {
  Scene scene;
  RenderModule& module = scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
  BuildShowcaseScene(scene);
  for (int i = 0; i < 120; ++i) scene.RunFrame(1.f / 60.f);
  const long long before = bench::AllocationCount();
  for (auto _ : state) module.PrepareFrame();
  CountAllocations(state, before);
  state.counters["items"] = static_cast<double>(module.LastFrame().Opaque.size() + module.LastFrame().Transparent.size());
}
BENCHMARK(BM_RenderGatherShowcase);

void BM_ShowcaseHeadlessFrame(benchmark::State& state) {
  Scene scene;
  scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
  BuildShowcaseScene(scene);
  for (int i = 0; i < 120; ++i) scene.RunFrame(1.f / 60.f);
  const long long before = bench::AllocationCount();
  for (auto _ : state) scene.RunFrame(1.f / 60.f);
  CountAllocations(state, before);
}
BENCHMARK(BM_ShowcaseHeadlessFrame);

void BM_MeshDeform(benchmark::State& state) {
  Mesh mesh(primitives::Capsule(0.2f, 1.f, 24, 12));
  std::vector<glm::vec3> positions = mesh.Vertices();
  std::vector<glm::vec3> normals = mesh.Normals();
  float t = 0.f;
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    t += 0.01f;
    for (auto& p : positions) p.y *= 1.f + 0.001f * t;
    mesh.SetVertices(positions);
    mesh.SetNormals(normals);
  }
  CountAllocations(state, before);
  state.counters["vertices"] = static_cast<double>(mesh.VertexCount());
}
BENCHMARK(BM_MeshDeform);

void BM_ParticleStep(benchmark::State& state) {
  Scene scene;
  auto& system = scene.CreateObject("Sparks").AddComponent<ParticleSystem>();
  system.MaxParticles = 500;
  system.RateOverTime = 400.f;
  system.StartLifetime = 1.5f;
  system.Shape = ParticleShape::Sphere;
  system.GravityModifier = 1.f;
  system.Play();
  for (int i = 0; i < 120; ++i) system.Simulate(1.f / 60.f);
  const long long before = bench::AllocationCount();
  for (auto _ : state) system.Simulate(1.f / 60.f);
  CountAllocations(state, before);
  state.counters["particles"] = static_cast<double>(system.ParticleCount());
}
BENCHMARK(BM_ParticleStep);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
