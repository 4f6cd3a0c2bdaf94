// Base of the diagnostic overlays (debug console, frame-rate monitor, colour picker): components
// that draw an ImGui window while their scene object is active. They register per scene so the
// UI's draw pass finds them without a search; headless runs keep their state but draw nothing.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace sj {

class DebugOverlay : public Component {
 public:
  // Draws the overlay's ImGui window; called inside the ImGui frame, windowed runs only.
  virtual void DrawOverlay() = 0;

  void OnEnabled() override;
  void OnDisabled() override;
};

struct DebugOverlayState {
  std::vector<DebugOverlay*> Overlays;  // enabled overlays, in the order they were enabled
  bool ShowDemoWindow = false;          // ImGui's own demo window (development builds)
};
DebugOverlayState& DebugOverlays(Scene& scene);

}  // namespace sj
