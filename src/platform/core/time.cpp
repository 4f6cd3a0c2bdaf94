/*
 * Checks clock settings and starts each frame; bad values never reach the running totals.
 */
#include "platform/core/time.h"

#include <algorithm>
#include <cmath>

namespace sj {

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) return;
  timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  fixedDeltaTime = std::max(seconds, 0.0001f);
}

void Time::BeginFrame(float realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  unscaledDeltaTime = realSeconds;
  // The cap applies before the scale: a 1 s stall at scale 0.5 adds about 0.167 s scaled, but 1 s
  // real.
  deltaTime = std::min(realSeconds, maximumDeltaTime) * timeScale;
  now += deltaTime;
  realNow += realSeconds;
}

}  // namespace sj
