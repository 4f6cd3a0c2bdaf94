#include "game/screens/rewarded_video.h"

#include <utility>

#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {

RewardedVideo& RewardedVideo::Of(Scene& scene) { return scene.PerScene<RewardedVideo>(); }

bool RewardedVideo::IsAvailable(Scene& scene) {
  const RewardedVideo& self = Of(scene);
  return self.IsAvailableOverride ? self.IsAvailableOverride()
                                  : PublisherSdk::IsRewardedAdvertAvailable(scene);
}

void RewardedVideo::Show(Scene& scene, Done onDone) {
  const RewardedVideo& self = Of(scene);
  if (self.ShowOverride) {
    self.ShowOverride(std::move(onDone));
    return;
  }
  PublisherSdk::ShowRewardedAdvert(scene, std::move(onDone));
}

}  // namespace sj
