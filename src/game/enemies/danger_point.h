// DangerPoint: a spot where the player's glove is about to land, kept by the enemy brain for a
// short while so that the dodge action never shuffles into it.
#pragma once

#include <glm/vec3.hpp>

namespace sj {

struct DangerPoint {
  glm::vec3 Position{0.f};
  float DuratonTimer = 0.f;  // seconds left
  float Radius = 0.f;

  bool Contains(const glm::vec3& point) const;
};

}  // namespace sj
