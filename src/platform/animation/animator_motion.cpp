#include "platform/animation/animator_motion.h"

#include <utility>

namespace sj {

AnimatorMotion AnimatorMotion::Clip(std::shared_ptr<const AnimationClip> clip) {
  AnimatorMotion motion;
  motion.Kind = MotionKind::Clip;
  motion.Children.push_back(BlendChild{std::move(clip), glm::vec2(0.f)});
  return motion;
}

AnimatorMotion AnimatorMotion::Blend1D(ParameterId parameter, std::vector<BlendChild> children) {
  AnimatorMotion motion;
  motion.Kind = MotionKind::Blend1D;
  motion.ParameterX = parameter;
  motion.Children = std::move(children);
  return motion;
}

AnimatorMotion AnimatorMotion::Blend2D(ParameterId x, ParameterId y,
                                       std::vector<BlendChild> children) {
  AnimatorMotion motion;
  motion.Kind = MotionKind::Blend2D;
  motion.ParameterX = x;
  motion.ParameterY = y;
  motion.Children = std::move(children);
  return motion;
}

}  // namespace sj
