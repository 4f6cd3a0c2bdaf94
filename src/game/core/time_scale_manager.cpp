#include "game/core/time_scale_manager.h"

#include <glm/common.hpp>

#include "game/core/level_manager.h"
#include "platform/core/time.h"

namespace sj {

void TimeScaleManager::OnEnabled() {
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) return;
  levelStartSubscription = manager->OnLevelStart.SubscribeScoped([this] { TargetTimeScale = 1; });
}

void TimeScaleManager::OnDisabled() { levelStartSubscription.Reset(); }

void TimeScaleManager::OnFrame() {
  Time& time = GetTime();
  time.SetTimeScale(glm::mix(time.TimeScale(), TargetTimeScale, EASING));
}

void TimeScaleManager::OnAfterFrame() {
  // The step length follows the scale between physics steps, never inside one, and after every
  // writer of this frame (the hit freeze and the perfect punch write the scale directly). At
  // scale 0 no step runs, so the last length is kept for when time moves again.
  Time& time = GetTime();
  if (time.TimeScale() > 0) time.SetFixedDeltaTime(time.TimeScale() * BASE_PHYSICS_STEP);
}

}  // namespace sj
