// The skins contact sheet: the game scene's first arena drawn under every skin, side by side in
// one PNG, so a designer sees all the looks at once (springjab --skins-sheet FILE).
#pragma once

#include <string>

namespace sj {

class Scene;
class Window;

// Shows each skin for a moment on the built game scene, keeps a picture of each and writes the
// grid to `path`. Returns the exit code: 0, or 1 with a message when nothing could be written.
int WriteSkinsSheet(Scene& scene, Window& window, const std::string& path);

}  // namespace sj
