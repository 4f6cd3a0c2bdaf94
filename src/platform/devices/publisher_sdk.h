// The publisher's SDK, reached through one static facade: the end-of-game report, the
// cross-promotion widget, interstitial and rewarded adverts. This local SDK simulates the adverts:
// one at a time runs a countdown on the real clock, the ad screen (platform/ui/advert_screen.h)
// draws it and its close button ends it; headless runs close it when the countdown ends.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

class Scene;

enum class AdvertKind { Interstitial, Rewarded };

// The advert on screen now.
struct ShowingAdvert {
  AdvertKind Kind = AdvertKind::Interstitial;
  float Duration = 0.f;  // real seconds of the countdown
  float Elapsed = 0.f;   // real seconds shown so far
  float SecondsLeft() const { return Elapsed < Duration ? Duration - Elapsed : 0.f; }
  bool CountedDown() const { return Elapsed >= Duration; }
};

// How the local SDK behaves; the app sets AdvertsReady from --ads.
struct PublisherSdkSettings {
  // False: no advert is ever available (no rewarded video, no interstitial).
  bool AdvertsReady = true;
  float InterstitialSeconds = 3.f;
  float RewardedSeconds = 5.f;
  // Interstitial pacing: none in the first BeforeAdsSeconds of the run, and BetweenAdsSeconds
  // from the end of one advert (of either kind) to the next interstitial. LevelsPerAd is kept
  // games: an interstitial needs that many games counted since the last one (0: every game).
  int BeforeAdsSeconds = 30;
  int BetweenAdsSeconds = 30;
  int LevelsPerAd = 3;
};

// Rules of the adverts:
// - One advert shows at a time. A rewarded request while one shows, or when none is ready,
//   answers false at once; an interstitial request then, or one its pacing refuses, is dropped.
// - A rewarded video's callback runs exactly once: true when it was closed after its countdown
//   (watched), false when closed before (skipped), when it could not show, or when the scene quit
//   while it showed. The advert is off the screen before the callback runs.
// - Every advert request and ending is one line of the scene's log ("advert: ...").
class PublisherSdk {
 public:
  using EventProperties = std::map<std::string, std::string>;

  static PublisherSdkSettings& Settings(Scene& scene);

  // End-of-game analytics: "game finished: completed=<bool> score=<n> level=<text>", followed by
  // " key=value" for every property, in the log, and one line (won, score, level, time, cohort,
  // properties) appended to analytics.jsonl beside the preference store; nothing is written
  // while the store lives in memory.
  static void ReportGameFinished(Scene& scene, bool levelComplete, int score,
                                 std::string_view levelNumber,
                                 const EventProperties& eventProperties = {});

  static void ShowCrossPromotion(Scene& scene);
  static void HideCrossPromotion(Scene& scene);
  static bool IsCrossPromotionShown(Scene& scene);

  // The pacing of interstitials (seconds before the first, seconds between two, most games
  // between two, and an unused last value the game passes as -1).
  static void SetInterstitialConditions(Scene& scene, int beforeSeconds, int betweenSeconds,
                                        int levelsPerAd, int unused = -1);
  // Shown only when its display conditions allow; no completion callback.
  static void ShowInterstitialAdvert(Scene& scene);
  static bool IsRewardedAdvertAvailable(Scene& scene);
  // `onDone(true)` when the player watched the video to the end, `onDone(false)` otherwise.
  static void ShowRewardedAdvert(Scene& scene, std::function<void(bool watched)> onDone);

  // The advert on screen, or null.
  static const ShowingAdvert* Showing(Scene& scene);
  // The ad screen's close button: ends the advert on screen (watched once counted down).
  static void CloseAdvert(Scene& scene);

  // --- Cohorts (publisher_sdk_cohorts.cpp) -------------------------------------------------
  // The cohorts a player can be put in ("none" until the game names its own).
  static void SetCohortNames(Scene& scene, std::vector<std::string> names);
  static const std::vector<std::string>& GetCohortNames(Scene& scene);
  // The player's cohort, kept in the store under COHORT_KEY; "none" when nothing was chosen.
  static std::string GetCurrentCohort(Scene& scene);
  // Any name is taken; one that is not among the cohort names is said in the log, since no
  // feature answers to it.
  static void SetCohort(Scene& scene, std::string_view cohortName);

  // Counts a played game for the interstitial pacing (also counted by ReportGameFinished).
  static void CountGamePlayed(Scene& scene);

  static void ShowBannerAdvert(Scene& scene);
  static void HideBannerAdvert(Scene& scene);
  static bool IsBannerShown(Scene& scene);
  static void ShowConsentBanner(Scene& scene);

  static constexpr const char* COHORT_KEY = "Cohort";
  static constexpr const char* NO_COHORT = "none";
};

}  // namespace sj
