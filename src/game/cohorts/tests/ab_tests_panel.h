// ABTestsPanel: the testers' cohort screen, in development builds only. It shows the player's
// cohort as the publisher SDK has it (again after every cohort change) and its reset button,
// once the confirmation screen's yes answers it, starts the game over from a clean store.
// Content lays it out with its buttons.
#pragma once

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class UiText;

// Rules:
// - Outside development builds it closes again as soon as it opens.
// - While fully open it follows ABTestsManager's CohortChangeEnd; from fully closed it does not.
// - OnResetClick only asks (ConfirmPanel); nothing is deleted before the answer is yes.
// - ResetProgress deletes every stored preference, goes to level 1 at once, clears the levels
//   built ahead, restarts the level and rolls the coin counter (when there is one) to the stored
//   balance.
class ABTestsPanel : public PanelBase {
 public:
  // Set on the component.
  Ref<UiText> CohortText;

  void OnResetClick();
  void ResetProgress();
  // Writes "cohort: <name>" into CohortText.
  void ShowCohort();

 protected:
  void OnOpen() override;
  void OnOpenEnd() override;
  void OnCloseEnd() override;

 private:
  Subscription cohortChangeEnd;
};

}  // namespace sj
