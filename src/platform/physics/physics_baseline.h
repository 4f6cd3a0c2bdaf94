// A bare Bullet world holding copies of a PhysicsWorld's bodies, shapes, filters and joints,
// stepped without any of our layer's work (no pose sync, no reports). The physics benchmark
// measures the layer's cost against it in the same run. Not for game code.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace sj {

class PhysicsWorld;
class RigidBody;

class PhysicsBaseline {
 public:
  // Copies the world as it is now; shapes are shared, so `source` must outlive the copy.
  explicit PhysicsBaseline(PhysicsWorld& source);
  ~PhysicsBaseline();
  PhysicsBaseline(const PhysicsBaseline&) = delete;
  PhysicsBaseline& operator=(const PhysicsBaseline&) = delete;

  // One step of `seconds`, as PhysicsWorld steps (one fixed step, no interpolation).
  void Step(float seconds);

  std::size_t BodyCount() const;
  // The copy of `body`, or BodyCount() when it has none.
  std::size_t IndexOf(const RigidBody& body) const;
  glm::vec3 Position(std::size_t index) const;
  glm::quat Rotation(std::size_t index) const;
  void SetVelocity(std::size_t index, const glm::vec3& linear, const glm::vec3& angular);
  // A sphere sweep against the layers in `mask` that skips the copy at `ignore`, as a mover's
  // sensor does.
  bool SphereSweep(std::size_t ignore, const glm::vec3& origin, float radius,
                   const glm::vec3& direction, float distance, unsigned mask, float& hitDistance);

  // Benchmark instrumentation: Bullet's own heap allocations (they bypass operator new), as
  // the block cache that serves every world counts them.
  static void CountBulletAllocations();
  static long long BulletAllocationCount();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace sj
