/*
 * Fetches the ScreenInfo that belongs to the given scene, through PerScene.
 */
#include "platform/screen.h"

#include "platform/scene.h"

namespace sj {

ScreenInfo& Screen(Scene& scene) { return scene.PerScene<ScreenInfo>(); }

}  // namespace sj
