// The easing curves of tweens: how progress 0..1 of a tween maps to the share of the way its
// value has moved. Tweens take one by name (Tween::SetEase); other eased motion (the camera
// rig's blends) calls EaseValue directly.
#pragma once

#include <cstdint>

namespace sj {

// The standard curves; every one maps 0 to exactly 0 and 1 to exactly 1 (Back and Elastic
// overshoot in between).
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased value of progress t (clamped to 0..1).
float EaseValue(Ease ease, float t);

// The ease a tween gets unless it is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

}  // namespace sj
