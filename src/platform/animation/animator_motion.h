// What an animator state plays: one clip, or a 1D or 2D blend of clips placed by float
// parameters. The Animator weighs the children every step from the parameters' values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/animation/animator_parameter.h"

namespace sj {

class AnimationClip;

// One clip of a motion; a blend places it at a threshold (1D: Position.x) or a point (2D).
struct BlendChild {
  std::shared_ptr<const AnimationClip> Clip;
  glm::vec2 Position{0.f};
};

enum class MotionKind : std::uint8_t { None, Clip, Blend1D, Blend2D };

inline constexpr std::size_t kMaxBlendChildren = 8;

struct AnimatorMotion {
  MotionKind Kind = MotionKind::None;
  std::vector<BlendChild> Children;  // a clip motion has exactly one
  ParameterId ParameterX;            // blends: the parameter along x (1D: the only one)
  ParameterId ParameterY;            // 2D blends: the parameter along y

  static AnimatorMotion Clip(std::shared_ptr<const AnimationClip> clip);
  // Children at thresholds along one float parameter, linearly blended, clamped at the ends.
  static AnimatorMotion Blend1D(ParameterId parameter, std::vector<BlendChild> children);
  // Children at points of two float parameters, blended by gradient bands (freeform
  // cartesian), so any layout of points works: e.g. idle at (0,0), walks at the unit points.
  static AnimatorMotion Blend2D(ParameterId x, ParameterId y, std::vector<BlendChild> children);
};

}  // namespace sj
