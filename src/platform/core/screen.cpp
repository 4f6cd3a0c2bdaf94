/*
 * Hands out the scene's one ScreenInfo, made with defaults on first request.
 */
#include "platform/core/screen.h"

#include "platform/core/scene.h"

namespace sj {

ScreenInfo& Screen(Scene& scene) { return scene.PerScene<ScreenInfo>(); }

}  // namespace sj
