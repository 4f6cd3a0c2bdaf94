// The frame-rate monitor: frames per second and a graph of recent frame times (real time), in a
// small ImGui window while its scene object is active. It samples headless too, so scripted runs
// can read the figures.
#pragma once

#include <array>
#include <string>

#include "platform/debug/debug_overlay.h"

namespace sj {

class FrameRateMonitor : public DebugOverlay {
 public:
  static constexpr int SAMPLES = 120;

  std::string Title = "Frame rate";
  // Real seconds between two readings of the frames-per-second figure.
  float UpdateInterval = 0.5f;

  // Frames per second over the last reading interval (0 until the first one).
  float FramesPerSecond() const { return fps; }
  // Frame times of the last SAMPLES frames, in milliseconds.
  float AverageFrameMilliseconds() const;
  float WorstFrameMilliseconds() const;
  int SampleCount() const { return sampleCount; }

  void OnFrame() override;
  void DrawOverlay() override;

 private:
  std::array<float, SAMPLES> samples{};  // ring of frame times, ms
  int next = 0;
  int sampleCount = 0;
  float fps = 0.f;
  float elapsed = 0.f;
  int frames = 0;
};

}  // namespace sj
