/*
 * Records unscaled frame times in a ring and derives a periodically refreshed frame rate, plus an
 * average and a worst time, which DrawOverlay prints above a graph.
 */
#include "platform/debug/frame_rate_monitor.h"

#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include "platform/core/scene.h"

namespace sj {

void FrameRateMonitor::OnFrame() {
  const float dt = GetTime().UnscaledDeltaTime();
  samples[next] = dt * 1000.f;
  next = (next + 1) % SAMPLES;
  sampleCount = std::min(sampleCount + 1, SAMPLES);
  elapsed += dt;
  ++frames;
  // The figure covers the whole interval: 30 frames in 0.5 s give 60. The elapsed > 0 test
  // prevents a division by zero when UpdateInterval is 0.
  if (elapsed >= UpdateInterval && elapsed > 0.f) {
    fps = static_cast<float>(frames) / elapsed;
    elapsed = 0.f;
    frames = 0;
  }
}

float FrameRateMonitor::AverageFrameMilliseconds() const {
  if (sampleCount == 0) return 0.f;
  float sum = 0.f;
  // Until the ring is full, samples occupy slots 0 to sampleCount - 1, so unused slots stay out of
  // the average; the order does not matter to a sum.
  for (int i = 0; i < sampleCount; ++i) sum += samples[i];
  return sum / static_cast<float>(sampleCount);
}

float FrameRateMonitor::WorstFrameMilliseconds() const {
  float worst = 0.f;
  for (int i = 0; i < sampleCount; ++i) worst = std::max(worst, samples[i]);
  return worst;
}

void FrameRateMonitor::DrawOverlay() {
  ImGui::SetNextWindowPos({8.f, 8.f}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.7f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
  if (!ImGui::Begin(Title.c_str(), nullptr, flags)) {
    ImGui::End();
    return;
  }
  char line[64];
  std::snprintf(line, sizeof line, "%.1f fps   %.2f ms avg   %.2f ms worst", fps,
                AverageFrameMilliseconds(), WorstFrameMilliseconds());
  ImGui::TextUnformatted(line);
  // Oldest sample first, so the graph scrolls from right to left.
  const int offset = sampleCount < SAMPLES ? 0 : next;
  ImGui::PlotLines("##frames", samples.data(), sampleCount, offset, nullptr, 0.f, 50.f, {240.f, 60.f});
  ImGui::End();
}

}  // namespace sj
