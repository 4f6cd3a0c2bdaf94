// PerfectPanel: the perfect punch's charge bar and the button that fires it. The player's perfect
// behaviour feeds it the charge and tells it when the meter is full or spent; the button raises
// OnPerfectPressed, and on the start screen it starts the level first.
#pragma once

#include <functional>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class SceneObject;
class UiImage;

class PerfectPanel : public PanelBase {
 public:
  Event<> OnPerfectPressed;
  // The feature's switch: off, punches charge nothing.
  bool IsPerfectEnabled = false;
  Ref<SceneObject> Slider;         // the charge bar
  Ref<SceneObject> PerfectButton;  // shown instead of the bar when the meter is full
  Ref<UiImage> PerfectFill;        // the bar's fill
  // Closes the start screen when the button starts the level from it (set by the scene).
  std::function<void()> CloseStartScreen;

  bool IsPerfectAvailable() const { return isPerfectReady; }
  float TargetPerfectValue() const { return targetPerfectValue; }

  // The meter is full: the button replaces the bar.
  void OnPerfectAvailable();
  // The meter was spent: an empty bar again, no button.
  void OnPerfectUsed();
  void UpdatePerfect(float value) { targetPerfectValue = value; }
  // The button: starts the level from the start screen, then fires the punch.
  void OnPerfectClick();

 protected:
  void OnInit() override;
  void PanelUpdate() override;

 private:
  void Show(SceneObject* object, bool shown);

  bool isPerfectReady = false;
  float targetPerfectValue = 0.f;
};

}  // namespace sj
