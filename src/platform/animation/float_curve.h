// A float curve over a parameter (usually 0..1): keys of (time, value), linearly interpolated and
// held flat beyond the end keys. Particle size over lifetime uses it; so can any tuning value
// that varies along a length or a lifetime.
#pragma once

#include <initializer_list>
#include <vector>

namespace sj {

struct CurveKey {
  float Time = 0.f;
  float Value = 0.f;
};

class FloatCurve {
 public:
  FloatCurve() = default;  // no keys: evaluates to 1
  FloatCurve(std::initializer_list<CurveKey> keys);
  static FloatCurve Constant(float value) { return FloatCurve{{0.f, value}, {1.f, value}}; }
  static FloatCurve Linear(float startValue, float endValue) {
    return FloatCurve{{0.f, startValue}, {1.f, endValue}};
  }

  const std::vector<CurveKey>& Keys() const { return keys; }
  // Keys are kept sorted by time.
  void SetKeys(std::vector<CurveKey> value);
  float Evaluate(float time) const;

 private:
  std::vector<CurveKey> keys;
};

}  // namespace sj
