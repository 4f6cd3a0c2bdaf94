// The touch input manager: the one place game code subscribes to the input panel's taps, drags
// and swipes, and asks whether a touch is in progress. It finds the panel through the panel
// registry on first use; GameManager subscribes its input handlers through it.
#pragma once

#include <utility>

#include <glm/vec2.hpp>

#include "game/core/singleton_component.h"
#include "game/core/input_panel.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class InputManager : public SingletonComponent<InputManager> {
 public:
  using PositionHandler = InputEvent::Handler;
  using SwipeHandler = Event<>::Handler;

  // The scene's input panel, looked up on first use and kept; null while none is registered.
  InputPanel* GetInputPanel();
  // Whether the panel was found already (without looking it up).
  bool HasInputPanel() const { return static_cast<bool>(inputPanel); }
  // True between the panel's input start and input end.
  bool HasInputStarted() const { return hasInputStarted; }

  // Each passes to the panel's event of the same name; the handler stays subscribed as long as
  // the returned subscription. Without a panel nothing is subscribed (an empty subscription).
  Subscription SubscribeOnTap(PositionHandler h) { return Add(&InputPanel::OnTap, std::move(h)); }
  Subscription SubscribeOnInputStart(PositionHandler h) {
    return Add(&InputPanel::OnInputStart, std::move(h));
  }
  Subscription SubscribeOnInputEnd(PositionHandler h) {
    return Add(&InputPanel::OnInputEnd, std::move(h));
  }
  Subscription SubscribeOnInputMove(PositionHandler h) {
    return Add(&InputPanel::OnInputMove, std::move(h));
  }
  Subscription SubscribeOnInputMovePosition(PositionHandler h) {
    return Add(&InputPanel::OnInputMovePosition, std::move(h));
  }
  Subscription SubscribeOnSwipeLeft(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeLeft, std::move(h));
  }
  Subscription SubscribeOnSwipeRight(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeRight, std::move(h));
  }
  Subscription SubscribeOnSwipeUp(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeUp, std::move(h));
  }
  Subscription SubscribeOnSwipeDown(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeDown, std::move(h));
  }

  // Adds the manager's own start and end listeners through the panel.
  void OnEnabled() override;
  // A panel registered after the manager was enabled is picked up here.
  void OnFirstFrame() override;
  // Removes them; a touch in progress is forgotten.
  void OnDisabled() override;

 private:
  template <class... Args>
  Subscription Add(Event<Args...> InputPanel::*event, typename Event<Args...>::Handler handler) {
    InputPanel* panel = GetInputPanel();
    return panel ? (panel->*event).SubscribeScoped(std::move(handler)) : Subscription();
  }
  void AddOwnListeners();

  Ref<InputPanel> inputPanel;
  bool hasInputStarted = false;
  Subscription startSubscription;
  Subscription endSubscription;
};

}  // namespace sj
