// Cost of the UI canvas on a typical screen (panels, bars, labels, buttons in a layout group):
// a steady frame (tree walk with no rebuild, opacity, screen rects), a forced layout rebuild,
// a pointer hit test, and the ImGui drawing of the screen; with heap allocations per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input_events.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

// Every benchmark here builds this many rows, so changing it shifts all their figures. Twelve rows
// of height 100 with 16 between them need 12 * 100 + 11 * 16 = 1376 units, more than the 960 of
// the screen's height.
constexpr int kRows = 12;

// Builds the same screen for each benchmark inside the caller's scene. The returned canvas belongs
// to that scene, so the reference must not outlive it.
UiCanvas& BuildScreen(Scene& scene) {
  // The pointer benchmark presses at x = 270, the middle of this width; change the two together.
  Screen(scene).Width = 540;
  Screen(scene).Height = 960;
  UiSystem::Ensure(scene);
  UiCanvas& canvas = scene.CreateObject("Canvas").AddComponent<UiCanvas>();
  SceneObject& list = scene.CreateObject("List", &canvas.GetTransform());
  EnsureUiRect(list).Stretch({40, 200, 40, 200});
  auto& group = list.AddComponent<UiLayoutGroup>();
  group.Spacing = 16;
  group.ControlChildWidth = group.ChildForceExpandWidth = true;
  for (int i = 0; i < kRows; ++i) {
    SceneObject& row = scene.CreateObject("Row", &list.GetTransform());
    // The width is left at 0 because the layout group controls it; only the height of 100 is the
    // row's own.
    EnsureUiRect(row).SizeDelta = {0, 100};
    auto& back = row.AddComponent<UiImage>();
    back.CornerRadius = 30;
    back.ShadowOffset = {0, -6};
    row.AddComponent<UiButton>().PressedScale = 0.95f;
    SceneObject& bar = scene.CreateObject("Bar", &row.GetTransform());
    EnsureUiRect(bar).Stretch({300, 30, 30, 30});
    auto& fill = bar.AddComponent<UiImage>();
    fill.Type = UiImageType::Filled;
    fill.CornerRadius = 20;
    // Gives the bars different fills: rows 0 and 10 are empty, row 9 is at 0.9, and none is full.
    fill.SetFillAmount(0.1f * static_cast<float>(i % 10));
    SceneObject& label = scene.CreateObject("Label", &row.GetTransform());
    EnsureUiRect(label).Stretch({30, 0, 0, 0});
    auto& text = label.AddComponent<UiText>();
    text.SetText("Upgrade " + std::to_string(i));
    text.OutlineWidth = 3;
    text.Alignment = UiAlignment::MiddleLeft;
  }
  return canvas;
}

void BM_UiSteadyFrame(benchmark::State& state) {
  Scene scene;
  UiCanvas& canvas = BuildScreen(scene);
  for (int i = 0; i < 3; ++i) scene.RunFrame(1.f / 60);
  // Both counts start after the three warm-up frames, so building the screen and its first layout
  // stay out of the results.
  const long long rebuilds = canvas.LayoutRebuildCount();
  const long long before = bench::AllocationCount();
  for (auto _ : state) scene.RunFrame(1.f / 60);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  // A total over the whole run, not a rate: one rebuild in any timed frame shows up here as 1.
  state.counters["rebuilds"] = static_cast<double>(canvas.LayoutRebuildCount() - rebuilds);
}
BENCHMARK(BM_UiSteadyFrame);

void BM_UiRebuildLayout(benchmark::State& state) {
  Scene scene;
  UiCanvas& canvas = BuildScreen(scene);
  scene.RunFrame(1.f / 60);
  // Calls the rebuild directly, so each iteration pays for one even though nothing on the screen
  // has changed.
  for (auto _ : state) canvas.RebuildLayout();
}
BENCHMARK(BM_UiRebuildLayout);

void BM_UiPointerPress(benchmark::State& state) {
  Scene scene;
  BuildScreen(scene);
  scene.RunFrame(1.f / 60);
  UiSystem& ui = *UiSystem::Of(scene);
  const long long before = bench::AllocationCount();
  for (auto _ : state) {
    // Down and Up form one iteration, so pointer 0 is released before it is pressed again, and
    // allocs/press covers both events. No scene frame runs between them.
    ui.InjectPointer({0, {270, 700}, PointerPhase::Down});
    ui.InjectPointer({0, {270, 700}, PointerPhase::Up});
  }
  state.counters["allocs/press"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiPointerPress);

void BM_UiDrawFrame(benchmark::State& state) {
  Scene scene;
  BuildScreen(scene);
  scene.RunFrame(1.f / 60);
  UiDrawRecorder recorder(scene);
  // Lets the recorder's first frames pass before allocations are counted.
  for (int i = 0; i < 5; ++i) recorder.Frame();
  int vertices = 0;
  const long long before = bench::AllocationCount();
  // Only the drawing is timed, since the scene does not advance in the loop. The vertex count
  // reported is the last frame's.
  for (auto _ : state) vertices = recorder.Frame();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
  state.counters["vertices"] = vertices;
}
BENCHMARK(BM_UiDrawFrame);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
