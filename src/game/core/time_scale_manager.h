// Owns the game's time scale: other parts set a target (slow motion when a part is cleared,
// during a perfect punch) and this eases the engine's time scale toward it every frame, keeping
// the physics step in proportion so slow motion stays smooth.
#pragma once

#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

class TimeScaleManager : public SingletonComponent<TimeScaleManager> {
 public:
  // Each frame closes this fraction of the gap to the target (so the approach speed depends on
  // the frame rate).
  static constexpr float EASING = 0.2f;
  // The physics step length at time scale 1.
  static constexpr float BASE_PHYSICS_STEP = 0.02f;

  // Written directly by its users; the last write wins. A level start sets it back to 1.
  float TargetTimeScale = 1;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnAfterFrame() override;

 private:
  Subscription levelStartSubscription;
};

}  // namespace sj
