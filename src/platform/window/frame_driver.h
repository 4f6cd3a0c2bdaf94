// The frame loop of windowed runs: events, one scene frame, present, then the wait for the
// target frame rate (vsync alone at -1). A frame advances the real seconds that passed, or a
// fixed step when asked (so a screenshot is the same picture on any machine at any load). It
// times each frame's work for the summary line and keeps the last frame for a screenshot.
#pragma once

#include <string>
#include <vector>

namespace sj {

class Scene;
class Window;

struct FrameDriverSettings {
  long long MaxFrames = -1;    // -1: until the window closes or the scene quits
  std::string ScreenshotPath;  // empty: none
  // > 0: every frame advances exactly this many seconds, however long it really took.
  // 0: every frame advances the real seconds since the last one.
  float FixedStepSeconds = 0.f;
};

struct FrameStats {
  std::vector<float> FrameMilliseconds;
  bool ScreenshotSaved = false;
  std::string ScreenshotError;

  double Median() const { return Percentile(50.0); }
  // Nearest-rank percentile of the frame times (0 without frames).
  double Percentile(double percent) const;
  // "frame time: median X ms, p95 Y ms over N frames"
  std::string Summary() const;
};

// Runs frames until MaxFrames, the window closes or the scene quits. Does not call Quit.
FrameStats RunFrames(Scene& scene, Window& window, const FrameDriverSettings& settings);

}  // namespace sj
