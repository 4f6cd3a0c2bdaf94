/*
 * Runs scene frames in a window, records how long each took and turns those times into
 * percentiles. One pass pumps events, advances the scene, reads the picture back if a screenshot
 * may need it, presents, then sleeps off the rest of the frame. The PNG is written once, after the
 * loop.
 */
#include "platform/window/frame_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/render/image.h"
#include "platform/core/scene.h"
#include "platform/window/window.h"

namespace sj {

double FrameStats::Percentile(double percent) const {
  if (FrameMilliseconds.empty()) return 0.0;
  std::vector<float> sorted = FrameMilliseconds;
  std::sort(sorted.begin(), sorted.end());
  // Ten frames at 95 percent give ceil(9.5) = 10, so index 9; four at 50 give index 1. The clamp
  // keeps 0 percent on the first entry.
  const double rank = std::ceil(percent / 100.0 * static_cast<double>(sorted.size()));
  const auto index = static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(sorted.size()))) - 1;
  return sorted[index];
}

std::string FrameStats::Summary() const {
  char line[128];
  std::snprintf(line, sizeof line, "frame time: median %.2f ms, p95 %.2f ms over %zu frames", Median(),
                Percentile(95.0), FrameMilliseconds.size());
  return line;
}

FrameStats RunFrames(Scene& scene, Window& window, const FrameDriverSettings& settings) {
  using Clock = std::chrono::steady_clock;
  FrameStats stats;
  stats.FrameMilliseconds.reserve(settings.MaxFrames > 0 ? static_cast<std::size_t>(settings.MaxFrames) : 4096);
  const bool wantShot = !settings.ScreenshotPath.empty();
  Image shot;
  bool haveShot = false;
  Clock::time_point previous = Clock::now();
  bool first = true;
  for (long long frame = 0; settings.MaxFrames < 0 || frame < settings.MaxFrames; ++frame) {
    const Clock::time_point start = Clock::now();
    // The first frame has no predecessor to measure from, so it advances a nominal sixtieth.
    const float realSeconds = first ? 1.f / 60.f : std::chrono::duration<float>(start - previous).count();
    previous = start;
    first = false;
    if (!window.PumpEvents(scene)) break;
    scene.RunFrame(settings.FixedStepSeconds > 0.f ? settings.FixedStepSeconds : realSeconds);
    const bool last = frame + 1 == settings.MaxFrames || scene.HasQuit();
    // Without a frame count the last frame is unknown, so every frame is kept.
    if (wantShot && (last || settings.MaxFrames < 0)) haveShot = window.ReadFrame(shot);
    window.Present();
    // Measured after Present but before the sleep, so a vsync wait counts and the frame rate cap
    // does not.
    stats.FrameMilliseconds.push_back(
        std::chrono::duration<float, std::milli>(Clock::now() - start).count());
    if (scene.HasQuit()) break;
    const int target = scene.GetTime().TargetFrameRate();
    // Counted from the frame's start: at a target of 50, 8 ms of work leaves about 12 ms asleep.
    if (target > 0) std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                               std::chrono::duration<double>(1.0 / target)));
  }
  if (wantShot) {
    if (!haveShot)
      stats.ScreenshotError = "no frame was drawn to save as '" + settings.ScreenshotPath + "'";
    else
      stats.ScreenshotSaved = WritePng(settings.ScreenshotPath, shot, stats.ScreenshotError);
  }
  return stats;
}

}  // namespace sj
