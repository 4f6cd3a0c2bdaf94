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

  // Each passes to the panel's event of the same name. Without a panel nothing is subscribed and
  // the token is 0 (which every Unsubscribe ignores).
  EventToken SubscribeOnTap(PositionHandler h) { return Add(&InputPanel::OnTap, std::move(h)); }
  EventToken SubscribeOnInputStart(PositionHandler h) {
    return Add(&InputPanel::OnInputStart, std::move(h));
  }
  EventToken SubscribeOnInputEnd(PositionHandler h) {
    return Add(&InputPanel::OnInputEnd, std::move(h));
  }
  EventToken SubscribeOnInputMove(PositionHandler h) {
    return Add(&InputPanel::OnInputMove, std::move(h));
  }
  EventToken SubscribeOnInputMovePosition(PositionHandler h) {
    return Add(&InputPanel::OnInputMovePosition, std::move(h));
  }
  EventToken SubscribeOnSwipeLeft(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeLeft, std::move(h));
  }
  EventToken SubscribeOnSwipeRight(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeRight, std::move(h));
  }
  EventToken SubscribeOnSwipeUp(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeUp, std::move(h));
  }
  EventToken SubscribeOnSwipeDown(SwipeHandler h) {
    return Add(&InputPanel::OnSwipeDown, std::move(h));
  }

  void UnsubscribeOnTap(EventToken t) { Remove(&InputPanel::OnTap, t); }
  void UnsubscribeOnInputStart(EventToken t) { Remove(&InputPanel::OnInputStart, t); }
  void UnsubscribeOnInputEnd(EventToken t) { Remove(&InputPanel::OnInputEnd, t); }
  void UnsubscribeOnInputMove(EventToken t) { Remove(&InputPanel::OnInputMove, t); }
  void UnsubscribeOnInputMovePosition(EventToken t) { Remove(&InputPanel::OnInputMovePosition, t); }
  void UnsubscribeOnSwipeLeft(EventToken t) { Remove(&InputPanel::OnSwipeLeft, t); }
  void UnsubscribeOnSwipeRight(EventToken t) { Remove(&InputPanel::OnSwipeRight, t); }
  void UnsubscribeOnSwipeUp(EventToken t) { Remove(&InputPanel::OnSwipeUp, t); }
  void UnsubscribeOnSwipeDown(EventToken t) { Remove(&InputPanel::OnSwipeDown, t); }

  // Adds the manager's own start and end listeners through the panel.
  void OnEnabled() override;
  // A panel registered after the manager was enabled is picked up here.
  void OnFirstFrame() override;
  // Removes them, only when the panel was found already.
  void OnDisabled() override;

 private:
  template <class... Args>
  EventToken Add(Event<Args...> InputPanel::*event, typename Event<Args...>::Handler handler) {
    InputPanel* panel = GetInputPanel();
    return panel ? (panel->*event).Subscribe(std::move(handler)) : 0;
  }
  template <class... Args>
  void Remove(Event<Args...> InputPanel::*event, EventToken token) {
    if (InputPanel* panel = inputPanel.Get()) (panel->*event).Unsubscribe(token);
  }
  void AddOwnListeners();

  Ref<InputPanel> inputPanel;
  bool hasInputStarted = false;
  EventToken startToken = 0;
  EventToken endToken = 0;
};

}  // namespace sj
