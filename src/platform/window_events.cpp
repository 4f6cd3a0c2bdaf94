/*
 * Gives each scene its own WindowEvents through the PerScene lookup.
 */
#include "platform/window_events.h"

#include "platform/scene.h"

namespace sj {

WindowEvents& GetWindowEvents(Scene& scene) { return scene.PerScene<WindowEvents>(); }

}  // namespace sj
