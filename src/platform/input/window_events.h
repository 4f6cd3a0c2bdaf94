// What a window reports, in the engine's terms: pointer events (mouse = finger 0, touches from 1,
// pixels from the bottom-left), keys, resizes, focus loss, close. The window raises them before
// each frame; the input module subscribes; headless scripts may raise them too. One per scene.
#pragma once

#include "platform/core/event.h"
#include "platform/input/input_events.h"
#include "platform/input/key_events.h"

namespace sj {

class Scene;

struct WindowEvents {
  Event<const PointerEvent&> OnPointer;
  Event<const KeyEvent&> OnKey;
  Event<int, int> OnResize;  // new size in pixels
  Event<> OnFocusLost;
  Event<> OnCloseRequested;
};

WindowEvents& GetWindowEvents(Scene& scene);

}  // namespace sj
