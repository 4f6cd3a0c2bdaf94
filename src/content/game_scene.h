// The game's scene: its managers and, for now, the level loop they run. Built by BuildScene for
// "--scene game"; arenas, boxers and screens join it as they land.
#pragma once

namespace sj {

class Scene;

// Adds the managers; with `autoplay` a bot plays the level loop.
void BuildGameScene(Scene& scene, bool autoplay);

}  // namespace sj
