#include "game/cohorts/ab_test.h"

#include "game/cohorts/ab_tests_manager.h"
#include "platform/core/log.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {

void ABTest::OnFirstFrame() {
  if (ABTestsManager* manager = ABTestsManager::Instance(GetScene())) {
    changeStart = manager->CohortChangeStart.SubscribeScoped([this] { OnCohortChangeStart(); });
    change = manager->CohortChange.SubscribeScoped([this] { OnCohortChange(); });
  }
  TryToApplyABTest();
}

bool ABTest::ShouldApplyCohort() const {
  return CohortName == PublisherSdk::GetCurrentCohort(GetScene());
}

void ABTest::TurnOff() {
  if (!isABTestActive) return;
  isABTestActive = false;
  DisableABTest();
}

void ABTest::TurnOn() {
  if (!ShouldApplyCohort()) return;
  isABTestActive = true;
  GetScene().GetLog().Info("feature test on: " + Object().Name() + " (cohort " + CohortName + ")");
  ApplyABTest();
}

void ABTest::TryToApplyABTest() {
  TurnOff();
  TurnOn();
}

void ABTest::OnCohortChangeStart() { TurnOff(); }
void ABTest::OnCohortChange() { TurnOn(); }

}  // namespace sj
