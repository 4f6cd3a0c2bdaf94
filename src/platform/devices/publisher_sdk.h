// The publisher's SDK, reached through one static facade: the end-of-game report (one log line),
// the cross-promotion, interstitial and rewarded adverts the screens ask for. Until the local ad
// screens exist no advert is available and a rewarded one reports "not watched" at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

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
};

}  // namespace sj
