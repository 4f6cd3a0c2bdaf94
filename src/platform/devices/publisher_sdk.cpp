#include "platform/devices/publisher_sdk.h"

#include <sstream>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace sj {

void PublisherSdk::ReportGameFinished(Scene& scene, bool levelComplete, int score,
                                      std::string_view levelNumber,
                                      const EventProperties& eventProperties) {
  std::ostringstream line;
  line << "game finished: completed=" << (levelComplete ? "true" : "false") << " score=" << score
       << " level=" << levelNumber;
  for (const auto& [key, value] : eventProperties) line << ' ' << key << '=' << value;
  scene.GetLog().Info(line.str());
}

void PublisherSdk::ShowCrossPromotion(Scene&) {}
void PublisherSdk::HideCrossPromotion(Scene&) {}
void PublisherSdk::ShowInterstitialAdvert(Scene&) {}
bool PublisherSdk::IsRewardedAdvertAvailable(Scene&) { return false; }

void PublisherSdk::ShowRewardedAdvert(Scene&, std::function<void(bool watched)> onDone) {
  if (onDone) onDone(false);
}

}  // namespace sj
