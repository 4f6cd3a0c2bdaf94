/*
 * Keeps a meter between 0 and 1 that AddPerfect raises and OnFrame drains, until filling it sets a
 * flag that halts the drain and UsePerfect empties it.
 */
#include "game/boxers/perfect_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace sj {
namespace {

// A NaN or infinite sum becomes 0, since a NaN would pass through std::clamp and stay in the
// meter.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f; }

}  // namespace

void PerfectBehaviour::AddPerfect(float value) {
  currentPerfectValue = Clamp01(currentPerfectValue + value);
  if (currentPerfectValue > 0.999f && !isPerfectAvailable) {
    isPerfectAvailable = true;
    OnPerfectAvailable.Raise();
  }
}

bool PerfectBehaviour::UsePerfect() {
  if (!isPerfectAvailable) return true;
  currentPerfectValue = 0.f;
  isPerfectAvailable = false;
  OnPerfectUsed.Raise();
  return !isPerfectAvailable;
}

void PerfectBehaviour::OnFrame() {
  if (isPerfectAvailable || currentPerfectValue <= 0.f) return;
  currentPerfectValue = Clamp01(currentPerfectValue - GetTime().DeltaTime() * perfectDecreaseSpeed);
}

}  // namespace sj
