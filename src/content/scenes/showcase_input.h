// The showcase's touch controls: a dynamic joystick over the lower part of the screen that
// follows the mouse (with a read-out of its direction), and a small menu screen that opens and
// closes with its animation from a round button, which clicks through the audio module.
#pragma once

#include "platform/core/ref.h"

namespace sj {

class Scene;
class Joystick;
class PanelBase;
class UiButton;

// What AddShowcaseInput made, for tests and the showcase's other parts.
struct ShowcaseInput {
  Ref<Joystick> Stick;
  Ref<PanelBase> Menu;
  Ref<UiButton> MenuButton;
};

// Adds the controls on their own canvas, below the showcase's own UI, and an audio module when
// the scene has none. Call it while setting the scene up.
ShowcaseInput AddShowcaseInput(Scene& scene);

}  // namespace sj
