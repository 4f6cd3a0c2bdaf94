// What the world's ray, sphere-cast and overlap queries (PhysicsWorld::Raycast and its kin in
// physics_world.h) give back: RaycastHit, and kInfiniteDistance for a query without a limit.
#pragma once

#include <glm/vec3.hpp>
#include <limits>

namespace sj {

class Collider;
class RigidBody;

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
  glm::vec3 Point{0.f};
  glm::vec3 Normal{0.f};  // surface normal at the hit, facing the query
  float Distance = 0;     // along the query direction from its origin
  ::sj::Collider* Collider = nullptr;
  ::sj::RigidBody* Body = nullptr;  // null for a static collider
};

}  // namespace sj
