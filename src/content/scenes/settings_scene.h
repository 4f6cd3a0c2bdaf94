// "--scene settings": the game scene with the settings screen open over it, where --lang shows
// each language's words and fonts.
#pragma once

namespace sj {

class Scene;

void BuildSettingsScene(Scene& scene);

}  // namespace sj
