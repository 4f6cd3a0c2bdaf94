// Cost of bending the second stretching arm: MeshStretchUtility::ManualUpdate on the arm mesh
// (about 2,000 vertices) against the memory limit, copying the same vertex and normal arrays,
// and the heap allocations of a steady stretch (none are expected after creation).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "alloc_counter.h"

#include "content/prefabs/arm_mesh.h"
#include "game/boxers/gloves/mesh_stretch_utility.h"
#include "game/boxers/gloves/spline_mesh_stretch_adaptor.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"

namespace sj {
namespace {

constexpr int kResolution = 16;

// A hook-like bend of the arm's length: a quarter circle that turns from +Y toward +X.
glm::vec3 Arc(float u) {
  const float angle = u * std::numbers::pi_v<float> / 2.f;
  const float radius = 2.f / std::numbers::pi_v<float>;  // arc length 1, the arm's own
  return {radius * (1.f - std::cos(angle)), radius * std::sin(angle), 0.f};
}

MeshStretchUtility& MakeArm(Scene& scene) {
  SceneObject& o = scene.CreateObject("arm mesh");
  o.AddComponent<MeshRenderer>(Mesh::Create(BuildArmMesh(), "arm"), nullptr);
  auto& stretcher = o.AddComponent<MeshStretchUtility>();
  stretcher.SetResolution(kResolution);
  return stretcher;
}

void CountAllocations(benchmark::State& state, long long before) {
  state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
}

// The memory limit: reading the loaded arrays once and writing them once.
void BM_CopyArmArrays(benchmark::State& state) {
  const MeshData arm = BuildArmMesh();
  std::vector<glm::vec3> positions(arm.Positions.size()), normals(arm.Normals.size());
  for (auto _ : state) {
    std::copy(arm.Positions.begin(), arm.Positions.end(), positions.begin());
    std::copy(arm.Normals.begin(), arm.Normals.end(), normals.begin());
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(normals.data());
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(arm.Positions.size());
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(arm.Positions.size()));
}
BENCHMARK(BM_CopyArmArrays);

// The stretch alone, on a fixed curve given as a plain function.
void BM_StretchArmOnArc(benchmark::State& state) {
  Scene scene;
  MeshStretchUtility& stretcher = MakeArm(scene);
  stretcher.SetSpline(&Arc);
  stretcher.ManualUpdate();
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    stretcher.ManualUpdate();
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  state.counters["vertices"] = static_cast<double>(stretcher.GetMesh()->VertexCount());
  state.SetItemsProcessed(state.iterations() *
                          static_cast<long long>(stretcher.GetMesh()->VertexCount()));
}
BENCHMARK(BM_StretchArmOnArc);

// As in a throw: the adaptor reads a three-point spline whose points move every frame, so the
// spline is rebuilt before each stretch.
void BM_StretchArmOnMovingThrowSpline(benchmark::State& state) {
  Scene scene;
  SceneObject& splineObject = scene.CreateObject("arm spline");
  Transform* points[3];
  for (int i = 0; i < 3; ++i) {
    points[i] = &scene.CreateObject("point", &splineObject.GetTransform()).GetTransform();
    points[i]->SetLocalPosition({0.f, 0.f, 2.f * static_cast<float>(i)});
  }
  auto& spline = splineObject.AddComponent<Spline>();
  MeshStretchUtility& stretcher = MakeArm(scene);
  stretcher.Object().AddComponent<SplineMeshStretchAdaptor>().SetSpline(&spline);
  scene.RunFrame(1.f / 60);  // the adaptor hands its curve over on its first frame
  stretcher.ManualUpdate();
  const long long before = bench::AllocationCount();
  float sway = 0.f;
  for (auto _ : state) {
    sway = sway > 1.f ? -1.f : sway + 0.01f;
    points[1]->SetLocalPosition({1.4f * sway, 0.f, 2.f});
    stretcher.ManualUpdate();
    benchmark::ClobberMemory();
  }
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() *
                          static_cast<long long>(stretcher.GetMesh()->VertexCount()));
}
BENCHMARK(BM_StretchArmOnMovingThrowSpline);

// Keeps each run's time per iteration and allocation count for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  std::map<std::string, double> allocations;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      nanoseconds[name] = run.GetAdjustedRealTime() *
                          benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                          benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (auto it = run.counters.find("allocations"); it != run.counters.end())
        allocations[name] = it->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace
}  // namespace sj

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  sj::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto copy = reporter.nanoseconds.find("BM_CopyArmArrays");
  for (const auto& [name, ns] : reporter.nanoseconds) {
    if (name == "BM_CopyArmArrays") continue;
    if (copy != reporter.nanoseconds.end() && copy->second > 0)
      std::printf("%s: stretch / copying the arrays = %.2fx (goal <= 4x)\n", name.c_str(),
                  ns / copy->second);
    if (auto it = reporter.allocations.find(name); it != reporter.allocations.end())
      std::printf("%s: heap allocations after creation = %.0f (expected 0)\n", name.c_str(),
                  it->second);
  }
  benchmark::Shutdown();
  return 0;
}
