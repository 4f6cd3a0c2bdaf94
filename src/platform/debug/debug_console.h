// The in-game debug console: an ImGui window with the scene log's recent lines, kept in a
// bounded ring buffer. It listens from its creation on (also while hidden), and shows while its
// scene object is active; the F1 key and the creator's hold area switch that object.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/debug/debug_overlay.h"
#include "platform/core/log.h"

namespace sj {

class DebugConsole : public DebugOverlay {
 public:
  static constexpr std::size_t CAPACITY = 512;

  struct Line {
    LogLevel Level = LogLevel::Info;
    std::string Text;
    double RealTime = 0;  // real seconds since the scene started
  };

  std::string Title = "Console";
  bool AutoScroll = true;

  // Lines kept, oldest first; at most CAPACITY (the oldest go first).
  std::size_t LineCount() const { return count; }
  const Line& GetLine(std::size_t index) const { return lines[(first + index) % CAPACITY]; }
  // Lines received since creation, including those that no longer fit.
  long long TotalLines() const { return total; }
  void Clear();

  void OnCreated() override;
  void OnDestroyed() override;
  void DrawOverlay() override;

 private:
  void Append(LogLevel level, std::string_view text);
  std::array<Line, CAPACITY> lines;
  std::size_t first = 0;
  std::size_t count = 0;
  long long total = 0;
  int sinkId = 0;
};

// Makes a hidden "Debug Console" object that starts listening at once; the F1 key shows it.
DebugConsole& InstallDebugConsole(Scene& scene);

// The development key (F1): shows or hides every debug console of the scene (making one when
// there is none) and ImGui's demo window. Does nothing outside development builds.
void ToggleDebugOverlays(Scene& scene);

}  // namespace sj
