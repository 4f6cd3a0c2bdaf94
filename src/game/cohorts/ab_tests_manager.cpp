#include "game/cohorts/ab_tests_manager.h"

#include "platform/core/log.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {

ABTestsManager::ABTestsManager() {
  CohortChangeStart.Subscribe([] {});
  CohortChange.Subscribe([] {});
  CohortChangeEnd.Subscribe([] {});
}

const std::vector<std::string>& ABTestsManager::Cohorts() const {
  return PublisherSdk::GetCohortNames(GetScene());
}

std::string ABTestsManager::GetPlayerCohort() const {
  return PublisherSdk::GetCurrentCohort(GetScene());
}

void ABTestsManager::NotifyCohortChange() {
  GetScene().GetLog().Info("cohort change: " + GetPlayerCohort());
  CohortChangeStart.Raise();
  CohortChange.Raise();
  CohortChangeEnd.Raise();
}

void ABTestsManager::SetPlayerCohort(const std::string& cohort) {
  PublisherSdk::SetCohort(GetScene(), cohort);
  NotifyCohortChange();
}

void ABTestsManager::SetAdsConditions(int before, int between, int perAd) {
  beforeAdsTime = before;
  betweenAdsTime = between;
  levelsPerAd = perAd;
  PublisherSdk::SetInterstitialConditions(GetScene(), before, between, perAd, -1);
}

void ABTestsManager::OnFirstFrame() {
  PublisherSdk::ShowConsentBanner(GetScene());
  PublisherSdk::ShowBannerAdvert(GetScene());
  SetAdsConditions(30, 30, 3);
  StartRoutine(RaiseChangeEndAtFrameEnd());
}

Routine ABTestsManager::RaiseChangeEndAtFrameEnd() {
  co_await EndOfFrame{};
  CohortChangeEnd.Raise();
}

}  // namespace sj
