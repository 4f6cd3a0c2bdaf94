#include "platform/render/camera_damping.h"

#include <cmath>

namespace sj {

float DampFactor(float seconds, float deltaTime) {
  if (seconds <= 1e-4f) return 1.f;
  if (deltaTime <= 0.f) return 0.f;
  // ln(100): the gap shrinks to 1% after `seconds`, whatever the frame rate.
  constexpr float kLn100 = 4.60517019f;
  return 1.f - std::exp(-kLn100 / seconds * deltaTime);
}

glm::vec3 Damp(const glm::vec3& gap, const glm::vec3& seconds, float dt, bool snap) {
  if (snap) return gap;
  return {gap.x * DampFactor(seconds.x, dt), gap.y * DampFactor(seconds.y, dt),
          gap.z * DampFactor(seconds.z, dt)};
}

}  // namespace sj
