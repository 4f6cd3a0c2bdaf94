// IncrementalPanel: the upgrade screen between levels, three buttons (strength, health,
// stretch) that show each upgrade's level and the price of the next. The start screen opens it
// by type through PanelRegistry; the buttons refresh it after every purchase.
#pragma once

#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class PowerupButtonBehaviour;

// Rules:
// - It never stays open on level 1: opening there closes it again.
// - UpdateLayout hides the health button while the one-punch test is on and initialises each
//   button with its upgrade's stored level. It runs on open, after every purchase, and when a
//   rewarded video becomes ready or stops being ready (checked every frame while open).
class IncrementalPanel : public PanelBase {
 public:
  // Set on the component.
  Ref<PowerupButtonBehaviour> StrengthButton;
  Ref<PowerupButtonBehaviour> HealthButton;
  Ref<PowerupButtonBehaviour> StretchButton;

  void UpdateLayout();

 protected:
  void OnOpen() override;
  void PanelUpdate() override;

 private:
  bool videoWasReady = false;
};

}  // namespace sj
