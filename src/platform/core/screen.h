// The size and density of the screen the game is shown on. The window (or the headless
// driver) writes it; cameras, the UI canvas and touch input read it. One per scene.
#pragma once

namespace sj {

class Scene;

struct ScreenInfo {
  int Width = 540;   // pixels
  int Height = 960;  // pixels
  float Dpi = 160.f;
};

ScreenInfo& Screen(Scene& scene);

}  // namespace sj
