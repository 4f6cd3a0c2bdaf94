#include "platform/render/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera_damping.h"

namespace sj {

glm::vec3 CameraFraming::Frame(const glm::vec3& current, const glm::quat& rotation,
                               const glm::vec3& target, float fieldOfView, float aspect,
                               float deltaTime, bool snap) const {
  const float distance = std::max(CameraDistance, 0.f);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float tanHalfWide = tanHalf * aspect;
  // Where the target is now and where it should be, in the camera's own axes.
  const glm::vec3 local = glm::inverse(rotation) * (target - current);
  const glm::vec3 wanted((ScreenPosition.x - 0.5f) * 2.f * tanHalfWide * distance,
                         (ScreenPosition.y - 0.5f) * 2.f * tanHalf * distance, distance);
  const glm::vec2 halfDead(std::max(DeadZone.x, 0.f) * tanHalfWide * distance,
                           std::max(DeadZone.y, 0.f) * tanHalf * distance);
  glm::vec3 move = local - wanted;
  // A snap (a camera just switched on) centres the target; the dead zone applies from then on.
  for (int axis = 0; axis < 2 && !snap; ++axis) {
    const float slack = halfDead[axis];
    if (std::abs(move[axis]) <= slack)
      move[axis] = 0.f;
    else
      move[axis] -= std::copysign(slack, move[axis]);
  }
  return current + rotation * Damp(move, Damping, deltaTime, snap);
}

}  // namespace sj
