// The feature-switch manager: announces cohort changes (start, change, end, in that order), keeps
// the interstitial pacing and the two switches gameplay reads (the enemies' extended AI, the
// player's fading health bar), and starts the consent banner and the banner advert.
#pragma once

#include <string>
#include <vector>

#include "game/core/singleton_component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace sj {

class ABTestsManager : public SingletonComponent<ABTestsManager> {
 public:
  ABTestsManager();

  Event<> CohortChangeStart;  // every active test turns off
  Event<> CohortChange;       // every matching test turns on
  Event<> CohortChangeEnd;    // screens refresh

  // Interstitial pacing: seconds before the first, seconds between two, most games between two.
  int beforeAdsTime = 30;
  int betweenAdsTime = 30;
  int levelsPerAd = 3;

  // Extended enemy AI: smarter enemies, and knock-backs that weaken with the level number.
  bool UseExtendedAIMark = false;
  // The player's health bar stays visible and fades instead of being hidden.
  bool UseFadingPlayerHealthBar = false;

  const std::vector<std::string>& Cohorts() const;
  std::string GetPlayerCohort() const;
  // Reads the SDK's cohort, then raises the three events in order.
  void NotifyCohortChange();
  // Hands the cohort to the SDK, then NotifyCohortChange.
  void SetPlayerCohort(const std::string& cohort);
  void SetAdsConditions(int before, int between, int perAd);

  // The consent banner, the banner advert, the pacing, and CohortChangeEnd at the frame's end.
  void OnFirstFrame() override;

 private:
  Routine RaiseChangeEndAtFrameEnd();
};

}  // namespace sj
