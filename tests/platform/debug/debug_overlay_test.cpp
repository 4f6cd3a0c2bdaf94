// The debug console's bounded log, the frame-rate monitor's figures, the colour picker's event,
// and the development key that shows the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug/color_picker.h"
#include "platform/debug/debug_console.h"
#include "platform/debug/frame_rate_monitor.h"
#include "platform/core/scene.h"
#include "platform/input/key_events.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_system.h"
#include "platform/input/window_events.h"

namespace sj {
namespace {

// The log is the only link between this test and the console: lines go in through the scene's log
// and are read back by index, with 0 the oldest line still kept.
TEST(UiDebugConsole, KeepsTheNewestLinesInABoundedBuffer) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  DebugConsole& console = scene.CreateObject("Console").AddComponent<DebugConsole>();
  scene.GetLog().Warning("first");
  ASSERT_EQ(console.LineCount(), 1u);
  EXPECT_EQ(console.GetLine(0).Text, "first");
  EXPECT_EQ(console.GetLine(0).Level, LogLevel::Warning);

  // Hidden, it keeps listening; full, the oldest lines go.
  console.Object().SetActive(false);
  const int extra = 10;
  for (int i = 0; i < static_cast<int>(DebugConsole::CAPACITY) + extra; ++i)
    scene.GetLog().Info(Concat("line ", i));
  EXPECT_EQ(console.LineCount(), DebugConsole::CAPACITY);
  EXPECT_EQ(console.TotalLines(), static_cast<long long>(DebugConsole::CAPACITY) + extra + 1);
  EXPECT_EQ(console.GetLine(0).Text, Concat("line ", extra));
  EXPECT_EQ(console.GetLine(DebugConsole::CAPACITY - 1).Text,
            Concat("line ", DebugConsole::CAPACITY + extra - 1));
  console.Clear();
  EXPECT_EQ(console.LineCount(), 0u);

  // Gone, it stops listening (the log outlives it).
  scene.Destroy(console.Object());
  // The frame gives the destruction time to take effect before the log is written again. The last
  // write has no expectation after it: the test passes by getting through it without calling into
  // the destroyed console.
  scene.RunFrame(1.f / 60);
  scene.GetLog().Info("after");
}

TEST(UiFrameRateMonitor, ReportsFramesPerSecondAndFrameTimes) {
  Scene scene;
  FrameRateMonitor& monitor = scene.CreateObject("Monitor").AddComponent<FrameRateMonitor>();
  for (int i = 0; i < 60; ++i) scene.RunFrame(1.f / 60);
  EXPECT_NEAR(monitor.FramesPerSecond(), 60.f, 0.5f);
  EXPECT_NEAR(monitor.AverageFrameMilliseconds(), 16.667f, 0.01f);
  // One slow frame of 0.1 s must show up as the worst at 100 ms, however many quick ones surround
  // it. The count of 61 also needs SAMPLES to be at least 61.
  scene.RunFrame(0.1f);
  EXPECT_NEAR(monitor.WorstFrameMilliseconds(), 100.f, 0.01f);
  EXPECT_EQ(monitor.SampleCount(), 61);
  // The count stops at SAMPLES, and the rate must come from the kept samples alone. Averaged over
  // all 261 frames it would be 261 / (1 + 0.1 + 6.667), about 33.6, which is outside the tolerance
  // around 30.
  for (int i = 0; i < 200; ++i) scene.RunFrame(1.f / 30);
  EXPECT_EQ(monitor.SampleCount(), FrameRateMonitor::SAMPLES);
  EXPECT_NEAR(monitor.FramesPerSecond(), 30.f, 0.5f);
}

TEST(UiColorPicker, SettingIsNoPickAndAPickRaisesOnce) {
  Scene scene;
  ColorPicker& picker = scene.CreateObject("Picker").AddComponent<ColorPicker>();
  std::vector<glm::vec4> picks;
  picker.OnColorChanged.Subscribe([&](const glm::vec4& c) { picks.push_back(c); });
  // Setting changes the current colour without raising the event, so code that loads a colour into
  // the picker does not hear its own change back.
  picker.SetCurrentColor({1, 0, 0, 1});
  EXPECT_EQ(picker.CurrentColor(), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(picks.empty());
  // The first pick differs from the current red and raises the event. The second equals the colour
  // just picked and raises nothing, so one entry is expected.
  picker.PickColor({0, 1, 0, 1});
  picker.PickColor({0, 1, 0, 1});
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0], glm::vec4(0, 1, 0, 1));
}

TEST(UiDebugOverlays, DevelopmentKeyShowsAndHidesTheConsole) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  // Without the development flag the toggle must not even create a console.
  ToggleDebugOverlays(scene);
  EXPECT_TRUE(scene.FindComponents<DebugConsole>(true).empty()) << "release builds have no console";

  scene.SetDevelopmentBuild(true);
  ToggleDebugOverlays(scene);
  auto consoles = scene.FindComponents<DebugConsole>(true);
  ASSERT_EQ(consoles.size(), 1u);
  EXPECT_TRUE(consoles[0]->Object().ActiveInHierarchy());
  EXPECT_TRUE(DebugOverlays(scene).ShowDemoWindow);
  EXPECT_EQ(DebugOverlays(scene).Overlays.size(), 1u);
  // The second toggle hides the same console instead of destroying it, so the pointer found above
  // is still good to use.
  ToggleDebugOverlays(scene);
  EXPECT_FALSE(consoles[0]->Object().ActiveInHierarchy());
  EXPECT_FALSE(DebugOverlays(scene).ShowDemoWindow);
  EXPECT_TRUE(DebugOverlays(scene).Overlays.empty()) << "only active overlays draw";
}

TEST(UiDebugOverlays, F1FromTheWindowTogglesTheConsole) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  scene.SetDevelopmentBuild(true);
  UiSystem::Ensure(scene);
  WindowEvents& window = GetWindowEvents(scene);
  // Only the first press may toggle. If the repeat toggled as well, the console would be hidden
  // again by the time it is checked below.
  window.OnKey.Raise({KeyCode::F1, KeyPhase::Down, false});
  window.OnKey.Raise({KeyCode::F1, KeyPhase::Down, true});  // held: repeats do nothing
  window.OnKey.Raise({KeyCode::F1, KeyPhase::Up, false});
  auto consoles = scene.FindComponents<DebugConsole>(true);
  ASSERT_EQ(consoles.size(), 1u);
  EXPECT_TRUE(consoles[0]->Object().ActiveInHierarchy());
  window.OnKey.Raise({KeyCode::F1, KeyPhase::Down, false});
  EXPECT_FALSE(consoles[0]->Object().ActiveInHierarchy());
}

TEST(UiDebugOverlays, ActiveOverlaysDrawTheirWindows) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  UiSystem::Ensure(scene);
  scene.CreateObject("Monitor").AddComponent<FrameRateMonitor>();
  scene.CreateObject("Picker").AddComponent<ColorPicker>();
  // The console has to come out of the install hidden, because the first count is taken as the one
  // without it and SetActive below is what brings it in.
  DebugConsole& console = InstallDebugConsole(scene);
  scene.GetLog().Info("hello console");
  UiDrawRecorder recorder(scene);
  // ImGui sizes new auto-sized windows during their first frame and shows them from the next.
  recorder.Frame(true);
  const int without = recorder.Frame(true);
  console.Object().SetActive(true);
  recorder.Frame(true);
  // The other two windows are drawn in both counts, so the console alone can account for the rise.
  const int with = recorder.Frame(true);
  EXPECT_GT(without, 0);
  EXPECT_GT(with, without);
}

}  // namespace
}  // namespace sj
