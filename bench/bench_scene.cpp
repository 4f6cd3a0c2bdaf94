// Cost of the engine's frame: OnFrame dispatch against a plain virtual loop, timed routines
// that mostly keep waiting, raising an event, and heap allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.h"

#include "platform/core/event.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr int kComponents = 10000;

struct Counter : Component {
  int ticks = 0;
  void OnFrame() override { benchmark::DoNotOptimize(++ticks); }
};

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Tick() = 0;
};
struct Plain : PlainBase {
  int ticks = 0;
  void Tick() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_SceneFrame10kComponents(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kComponents / 10; ++i) {
    SceneObject& o = scene.CreateObject("o");
    for (int j = 0; j < 10; ++j) o.AddComponent<Counter>();
  }
  scene.RunFrame(1.f / 60);
  for (auto _ : state) scene.RunFrame(1.f / 60);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_SceneFrame10kComponents);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<Plain>());
  for (auto _ : state)
    for (auto& o : objects) o->Tick();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop10k);

// The same loop over objects as large as a component, separating dispatch cost from footprint.
struct PlainComponentSized : PlainBase {
  int ticks = 0;
  char payload[sizeof(Component) - sizeof(void*) - sizeof(int)] = {};
  void Tick() override { benchmark::DoNotOptimize(++ticks); }
};
void BM_PlainVirtualLoop10kComponentSized(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> objects;
  for (int i = 0; i < kComponents; ++i) objects.push_back(std::make_unique<PlainComponentSized>());
  for (auto _ : state)
    for (auto& o : objects) o->Tick();
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop10kComponentSized);

struct Waiter : Component {
  float period = 1.f;
  int wakes = 0;
  Routine Loop() {
    for (;;) {
      co_await WaitSeconds{period};
      ++wakes;
    }
  }
};

// 1,000 routines wait; `range(0)` of them wake every frame. The frame cost should follow the
// number that wake, not the thousand that wait.
void BM_TimedRoutines1000(benchmark::State& state) {
  Scene scene;
  const int waking = static_cast<int>(state.range(0));
  SceneObject& o = scene.CreateObject("waiters");
  for (int i = 0; i < 1000; ++i) {
    auto& w = o.AddComponent<Waiter>();
    w.period = i < waking ? 0.f : 1e9f;
    w.StartRoutine(w.Loop());
  }
  scene.RunFrame(1.f / 60);
  for (auto _ : state) scene.RunFrame(1.f / 60);
}
BENCHMARK(BM_TimedRoutines1000)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

// One raise of an event with N handlers (the gloves' and the level's events have one to ten).
void BM_EventRaise(benchmark::State& state) {
  Event<int> event;
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i) event.Subscribe([&sum](int v) { sum += v; });
  for (auto _ : state) event.Raise(1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

struct Pinger : Component {
  Event<int>* event = nullptr;
  void OnFrame() override { event->Raise(1); }
};

// A steady scene with routines and events running: counts heap allocations per frame.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Scene scene;
  Event<int> event;
  int sum = 0;
  event.Subscribe([&](int v) { sum += v; });
  SceneObject& o = scene.CreateObject("steady");
  for (int i = 0; i < 100; ++i) {
    auto& w = o.AddComponent<Waiter>();
    w.period = (i % 7) * 0.01f;
    w.StartRoutine(w.Loop());
    o.AddComponent<Pinger>().event = &event;
  }
  for (int i = 0; i < 120; ++i) scene.RunFrame(1.f / 60);  // warm-up
  long long before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.RunFrame(1.f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
