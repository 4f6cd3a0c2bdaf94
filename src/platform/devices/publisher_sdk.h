// The publisher's SDK, reached through one static facade: the end-of-game report, the
// cross-promotion widget, interstitial and rewarded adverts, the consent banner and the privacy
// settings. This local SDK simulates them: the ad screen (platform/ui/advert_screen.h) and the
// privacy screen (platform/ui/privacy_screen.h) draw what it shows and their buttons answer it.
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
  // The answer to RequestPrivacyApplicability.
  bool PrivacyApplies = true;
};

// What the player answered on the consent banner, as the store keeps it under CONSENT_KEY.
enum class ConsentAnswer { None, Accepted, Reviewed };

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

  // --- Consent and privacy (publisher_sdk_privacy.cpp) -------------------------------------
  // Rules:
  // - The consent banner shows until it is answered, once per data directory: the answer is kept
  //   in the store. "Accept" answers Accepted; "Settings" opens the privacy settings, and their
  //   closing answers Reviewed. A stored value the SDK never writes is logged and asked again.
  // - Headless runs have no one to ask: the banner is one line and is accepted at once.
  // - The privacy settings call every caller back exactly once, when they close; a request while
  //   they are open joins that closing. A run that ends with them open calls no one back.
  // - Each step is one "consent: ..." or "privacy: ..." line of the scene's log.

  // Calls back at once: whether privacy settings apply to this player (Settings().PrivacyApplies).
  static void RequestPrivacyApplicability(Scene& scene, std::function<void(bool applies)> callback);
  static void ShowPrivacySettings(Scene& scene, std::function<void()> onSettingsClosed);
  static bool IsPrivacySettingsShown(Scene& scene);
  // The privacy screen's close button.
  static void ClosePrivacySettings(Scene& scene);

  static void ShowConsentBanner(Scene& scene);
  static bool IsConsentBannerShown(Scene& scene);
  // The stored answer; None before the player gave one.
  static ConsentAnswer GetConsent(Scene& scene);
  // The banner's "Accept" and "Settings" buttons.
  static void AcceptConsent(Scene& scene);
  static void ReviewConsentSettings(Scene& scene);

  static constexpr const char* COHORT_KEY = "Cohort";
  static constexpr const char* NO_COHORT = "none";
  static constexpr const char* CONSENT_KEY = "Consent";
  // The stored answer of a player who accepted the banner.
  static constexpr const char* CONSENT_ACCEPTED = "accepted";
};

}  // namespace sj
