// ABTest: one experiment's feature switches, applied while the player's cohort is CohortName and
// withdrawn when it changes away. On a cohort change every active test turns off before any
// matching one turns on, so two tests never fight over a switch mid-change.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class ABTest : public Component {
 public:
  std::string CohortName;

  virtual void ApplyABTest() {}
  virtual void DisableABTest() {}

  bool IsActive() const { return isABTestActive; }

  // Subscribes to the manager's cohort events, then applies itself when its cohort is current.
  void OnFirstFrame() override;

 protected:
  // Exact, case-sensitive equality with the SDK's current cohort.
  bool ShouldApplyCohort() const;
  void TryToApplyABTest();
  void OnCohortChangeStart();
  void OnCohortChange();

 private:
  void TurnOff();
  void TurnOn();

  bool isABTestActive = false;
  Subscription changeStart;
  Subscription change;
};

}  // namespace sj
