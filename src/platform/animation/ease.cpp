/*
 * Turns linear progress into eased progress with one closed formula per curve. EaseValue settles
 * both ends first, so the formulas in its switch see only values strictly between 0 and 1, apart
 * from NaN, which is caught as well. The three bounce curves share OutBounce, which the In and
 * InOut forms mirror and rescale. Nothing is stored between calls.
 */
#include "platform/animation/ease.h"

#include <cmath>
#include <numbers>

namespace sj {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at height 1. As n1 equals d1 squared, the first reaches 1 at t = 1 /
// d1. The second is centred on 1.5 / d1 with its low point at 0.75; at 2 / d1 it is 0.5 / d1 from
// the centre, which adds 0.25 and gives 1 again. Changing one constant alone opens a jump between
// arcs.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.f / d1) return n1 * t * t;
  if (t < 2.f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are answered here because some formulas miss them: InExpo at 0 would give 2 to the
  // power -10, about 0.001, and not 0.
  if (!(t > 0.f)) return 0.f;  // NaN too
  if (t >= 1.f) return 1.f;
  constexpr float c1 = 1.70158f;
  constexpr float c2 = c1 * 1.525f;
  constexpr float c3 = c1 + 1.f;
  // Sine factors of the elastic curves: c4 on 10 * t repeats a swing every 0.3 of t, c5 on 20 * t
  // every 0.225.
  constexpr float c4 = 2.f * kPi / 3.f;
  constexpr float c5 = 2.f * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      // The InOut power curves run the In shape at half size, then its mirror image. For t = 0.75
      // the base is 0.5, so the result is 1 - 0.25 / 2 = 0.875; both halves meet at 0.5.
      return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
    case Ease::InExpo:
      return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                      : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
    case Ease::InBack:
      // c3 - c1 is 1, which makes the curve end at 1. It is negative while t is below c1 / c3,
      // about 0.63.
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2.f * t, 2.f) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                 : (std::pow(2.f * t - 2.f, 2.f) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) + 2.f) / 2.f;
    case Ease::InElastic:
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c4);
    case Ease::OutElastic:
      return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f
                 : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f +
                       1.f;
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f
                      : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value outside the enum, which then behaves as Linear.
  return t;
}

}  // namespace sj
