// The full-screen touch panel: turns the finger under it into taps, drags and four swipe
// directions, measured in inches of screen so that gestures feel the same on every device.
// InputManager passes subscriptions through to it; GameManager listens to all of them.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/event.h"
#include "platform/ui/panels.h"

namespace sj {

// A touch event with one 2D vector: a position or a movement, in inches of screen.
using InputEvent = Event<glm::vec2>;

class InputPanel : public PanelBase {
 public:
  // How far (inches) a touch must travel along an axis to count as a swipe.
  static constexpr float SWIPE_DISTANCE = 0.1f;

  InputEvent OnTap;
  InputEvent OnInputStart;
  InputEvent OnInputEnd;
  // The movement since the last frame.
  InputEvent OnInputMove;
  InputEvent OnInputMovePosition;
  Event<> OnSwipeLeft;
  Event<> OnSwipeRight;
  Event<> OnSwipeUp;
  Event<> OnSwipeDown;

  // Open from the start, instantly, catching presses over the whole screen.
  InputPanel();

  bool IsInputActive() const { return isInputActive; }
  bool IsSwipeDetected() const { return isSwipeDetected; }
  glm::vec2 StartingInputPosition() const { return startingInputPosition; }
  glm::vec2 PreviousInputPosition() const { return previousInputPosition; }
  // The finger that drives the current touch, -1 between touches.
  int PreviousFingerId() const { return previousFingerId; }

 protected:
  void PanelUpdate() override;
  void OnPanelPointerDown(const UiPointerData& data) override;
  void OnPanelPointerUp(const UiPointerData& data) override;

 private:
  // The driving finger's position in pixels: the finger of this touch while it is down, else
  // the first touch, else where the last one lifted (the mouse stays where it is).
  glm::vec2 CurrentInputPixels() const;
  glm::vec2 ToInches(glm::vec2 pixels) const;
  void DetectSwipe();

  glm::vec2 startingInputPosition{0.f};
  glm::vec2 previousInputPosition{0.f};
  bool isInputActive = false;
  int previousFingerId = -1;
  bool isSwipeDetected = false;
  glm::vec2 lastPixels{0.f};
};

}  // namespace sj
