/*
 * Finds a scene's shared window events through the scene's own storage.
 */
#include "platform/input/window_events.h"

#include "platform/core/scene.h"

namespace sj {

WindowEvents& GetWindowEvents(Scene& scene) { return scene.PerScene<WindowEvents>(); }

}  // namespace sj
