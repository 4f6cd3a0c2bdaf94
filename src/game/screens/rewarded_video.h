// RewardedVideo: how the screens ask for a rewarded video: the publisher's SDK, unless a test or
// a demo scene stands in for it (per scene, so every test starts from the SDK's answers).
#pragma once

#include <functional>

namespace sj {

class Scene;

struct RewardedVideo {
  using Done = std::function<void(bool watched)>;

  // Stand-ins; empty ones ask the SDK.
  std::function<bool()> IsAvailableOverride;
  std::function<void(Done)> ShowOverride;

  static RewardedVideo& Of(Scene& scene);
  static bool IsAvailable(Scene& scene);
  // `onDone(true)` only when the video was watched to the end; called once.
  static void Show(Scene& scene, Done onDone);
};

}  // namespace sj
