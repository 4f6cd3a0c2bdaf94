#include "game/core/input_panel.h"

#include "platform/input/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

InputPanel::InputPanel() {
  Settings.OpenOnStart = true;
  Settings.OpenAnimation.Kind = PanelAnimationKind::None;
  Settings.CloseAnimation.Kind = PanelAnimationKind::None;
  Settings.BlocksInputBelow = true;
}

glm::vec2 InputPanel::ToInches(glm::vec2 pixels) const {
  if (const InputModule* input = GetScene().GetModule<InputModule>())
    return input->PixelsToInches(pixels);
  const float dpi = Screen(GetScene()).Dpi;
  return pixels / (dpi > 0.f ? dpi : 160.f);
}

glm::vec2 InputPanel::CurrentInputPixels() const {
  const InputModule* input = GetScene().GetModule<InputModule>();
  if (!input || !input->AnyPointerDown()) return lastPixels;
  if (const PointerState* own = input->FindPointer(previousFingerId)) return own->Position;
  return input->FirstPointer()->Position;
}

void InputPanel::OnPanelPointerDown(const UiPointerData& data) {
  // A second finger does not restart the touch: the first one drives it until it lifts.
  if (isInputActive) return;
  previousFingerId = data.FingerId;
  lastPixels = data.Position;
  const glm::vec2 p = ToInches(CurrentInputPixels());
  OnInputStart.Raise(p);
  previousInputPosition = startingInputPosition = p;
  isInputActive = true;
  isSwipeDetected = false;
}

void InputPanel::PanelUpdate() {
  if (!isInputActive) return;
  lastPixels = CurrentInputPixels();
  const glm::vec2 p = ToInches(lastPixels);
  OnInputMove.Raise(p - previousInputPosition);
  previousInputPosition = p;
  OnInputMovePosition.Raise(p);
  if (!isSwipeDetected) DetectSwipe();
}

void InputPanel::DetectSwipe() {
  const glm::vec2 d = previousInputPosition - startingInputPosition;
  // All four tests run, so a diagonal raises a horizontal and a vertical swipe together.
  if (d.x > SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeRight.Raise();
  }
  if (d.x < -SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeLeft.Raise();
  }
  if (d.y > SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeUp.Raise();
  }
  if (d.y < -SWIPE_DISTANCE) {
    isSwipeDetected = true;
    OnSwipeDown.Raise();
  }
}

void InputPanel::OnPanelPointerUp(const UiPointerData& data) {
  if (!isInputActive || data.FingerId != previousFingerId) return;
  isInputActive = false;
  previousFingerId = -1;
  // The finger has left the input's list by now; where it lifted is the touch's last position.
  lastPixels = data.Position;
  const glm::vec2 p = ToInches(lastPixels);
  OnInputEnd.Raise(p);
  if (!isSwipeDetected) OnTap.Raise(p);
}

}  // namespace sj
