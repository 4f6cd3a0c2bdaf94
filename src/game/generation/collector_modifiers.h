// The collector modifiers trim the oldest generated pieces every frame: CountBasedCollectorModifier
// keeps at most a number of them, DistanceBasedCollectorModifier drops those that fell too far
// behind the TargetManager's target. Each works on the Collector of its scene object (or, when
// there is none, on the collector of the generation manager beside it).
#pragma once

#include <algorithm>
#include <cmath>

#include "game/generation/generation_manager_modifier.h"

namespace sj {

class Collector;

class CollectorModifier : public GenerationManagerModifier {
 protected:
  Collector* TargetCollector();
};

class CountBasedCollectorModifier : public CollectorModifier {
 public:
  // Set on the component.
  int _maxCount = 30;

  void OnFrame() override;
};

class DistanceBasedCollectorModifier : public CollectorModifier {
 public:
  static constexpr float MAX_REASONABLE_DISTANCE = 10000.f;

  float Distance() const { return _distance; }
  // Clamped to 0..MAX_REASONABLE_DISTANCE; a value that is not a number is refused.
  void SetDistance(float value) {
    if (!std::isnan(value)) _distance = std::clamp(value, 0.f, MAX_REASONABLE_DISTANCE);
  }

  void OnFrame() override;

 private:
  float _distance = 40.f;
};

}  // namespace sj
