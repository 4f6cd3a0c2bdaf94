#include "platform/debug/debug_overlay.h"

#include <algorithm>

#include "platform/debug/debug_console.h"
#include "platform/core/scene.h"

namespace sj {

DebugOverlayState& DebugOverlays(Scene& scene) { return scene.PerScene<DebugOverlayState>(); }

void DebugOverlay::OnEnabled() { DebugOverlays(GetScene()).Overlays.push_back(this); }

void DebugOverlay::OnDisabled() { std::erase(DebugOverlays(GetScene()).Overlays, this); }

void ToggleDebugOverlays(Scene& scene) {
  if (!scene.IsDevelopmentBuild()) return;
  std::vector<DebugConsole*> consoles = scene.FindComponents<DebugConsole>(true);
  if (consoles.empty()) consoles.push_back(&InstallDebugConsole(scene));
  // One switch for all: show them when the first is hidden, hide them otherwise.
  const bool show = !consoles.front()->Object().ActiveInHierarchy();
  for (DebugConsole* console : consoles) console->Object().SetActive(show);
  DebugOverlays(scene).ShowDemoWindow = show;
}

}  // namespace sj
