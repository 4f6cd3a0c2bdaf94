/*
 * Keeps the scene's overlay list in step with enabling: an overlay adds its pointer when enabled
 * and removes it when disabled.
 */
#include "platform/debug/debug_overlay.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace sj {

DebugOverlayState& DebugOverlays(Scene& scene) { return scene.PerScene<DebugOverlayState>(); }

void DebugOverlay::OnEnabled() { DebugOverlays(GetScene()).Overlays.push_back(this); }

void DebugOverlay::OnDisabled() { std::erase(DebugOverlays(GetScene()).Overlays, this); }

}  // namespace sj
