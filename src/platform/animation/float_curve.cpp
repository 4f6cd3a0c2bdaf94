/*
 * Keeps keys in time order and evaluates by scanning for the first key at or after the asked time,
 * then blending from its predecessor.
 */
#include "platform/animation/float_curve.h"

#include <algorithm>

namespace sj {

FloatCurve::FloatCurve(std::initializer_list<CurveKey> list) { SetKeys(std::vector(list)); }

void FloatCurve::SetKeys(std::vector<CurveKey> value) {
  keys = std::move(value);
  // Stable, so keys of equal time keep their given order and form a step: with (0.5, 0) then (0.5,
  // 1), time 0.5 gives 0 and later times start from 1.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
}

float FloatCurve::Evaluate(float time) const {
  if (keys.empty()) return 1.f;
  if (time <= keys.front().Time) return keys.front().Value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const CurveKey& b = keys[i];
    if (time > b.Time) continue;
    const CurveKey& a = keys[i - 1];
    float span = b.Time - a.Time;
    float t = span > 0 ? (time - a.Time) / span : 1.f;
    return a.Value + (b.Value - a.Value) * t;
  }
  return keys.back().Value;
}

}  // namespace sj
