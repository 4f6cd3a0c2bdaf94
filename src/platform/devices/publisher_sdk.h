// The publisher's SDK, reached through one static facade: the end-of-game report (one log line),
// the cross-promotion, interstitial and rewarded adverts the screens ask for. Until the local ad
// screens exist no advert is available and a rewarded one reports "not watched" at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

class Scene;

class PublisherSdk {
 public:
  using EventProperties = std::map<std::string, std::string>;

  // End-of-game analytics: "game finished: completed=<bool> score=<n> level=<text>", followed by
  // " key=value" for every property.
  static void ReportGameFinished(Scene& scene, bool levelComplete, int score,
                                 std::string_view levelNumber,
                                 const EventProperties& eventProperties = {});

  static void ShowCrossPromotion(Scene& scene);
  static void HideCrossPromotion(Scene& scene);
  // Shown only when its display conditions allow; no completion callback.
  static void ShowInterstitialAdvert(Scene& scene);
  static bool IsRewardedAdvertAvailable(Scene& scene);
  // `onDone(true)` when the player watched the video to the end, `onDone(false)` when it was
  // skipped, failed or none was available. Called exactly once.
  static void ShowRewardedAdvert(Scene& scene, std::function<void(bool watched)> onDone);

  // --- Cohorts (publisher_sdk_cohorts.cpp) -------------------------------------------------
  // The cohorts a player can be put in ("none" until the game names its own).
  static void SetCohortNames(Scene& scene, std::vector<std::string> names);
  static const std::vector<std::string>& GetCohortNames(Scene& scene);
  // The player's cohort, kept in the store under COHORT_KEY; "none" when nothing was chosen.
  static std::string GetCurrentCohort(Scene& scene);
  // Any name is taken; one that is not among the cohort names is said in the log, since no
  // feature answers to it.
  static void SetCohort(Scene& scene, std::string_view cohortName);

  // The interstitial pacing: seconds before the first, seconds between two, and the most games
  // between two (the fourth value is unused and passed as -1).
  struct InterstitialConditions {
    int BeforeSeconds = 30;
    int BetweenSeconds = 30;
    int LevelsPerAd = 3;
  };
  static void SetInterstitialConditions(Scene& scene, int before, int between, int levelsPerAd,
                                        int unused);
  static InterstitialConditions GetInterstitialConditions(Scene& scene);

  static void ShowBannerAdvert(Scene& scene);
  static void HideBannerAdvert(Scene& scene);
  static bool IsBannerShown(Scene& scene);
  static void ShowConsentBanner(Scene& scene);

  static constexpr const char* COHORT_KEY = "Cohort";
  static constexpr const char* NO_COHORT = "none";
};

}  // namespace sj
