// The skin selector screen of development runs (springjab --scene game --skins): a strip at the
// top of the screen with a drop-down of every skin, previous and next buttons, and buttons that
// reset the active skin or all skins to their factory look. Its colours follow the skin.
#pragma once

namespace sj {

class Scene;
class SkinSelectorBehaviour;

SkinSelectorBehaviour& BuildSkinSelectorScreen(Scene& scene);

}  // namespace sj
