// The PhysicsWorld module: one Bullet world per scene, stepped at the fixed step, with the layer
// matrix and the ray and sphere queries. Its components are in rigid_body.h, colliders.h and
// physics_joints.h; what a step reports is in physics_contacts.h.
//
// Rules of this API:
// - Bodies and colliders enter the world lazily (before the next step or query), leave it at once
//   when disabled, deactivated or destroyed, and come back when enabled or activated again.
// - Queries see the world as of the last step, and test each collider's own layer against their
//   mask. A layer change takes effect from the next step.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_settings.h"

namespace sj {

class Collider;
class RigidBody;
struct PhysicsWorldInternals;  // the world's Bullet side (physics_world_internal.h)

// The scene's physics world. Add it before making bodies (scene.AddModule<PhysicsWorld>(scene)),
// or let PhysicsWorld::Of add one with default settings on first use.
class PhysicsWorld : public SceneModule {
 public:
  explicit PhysicsWorld(Scene& scene, const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The scene's world; adds one with default settings when the scene has none.
  static PhysicsWorld& Of(Scene& scene);

  // One fixed step of `seconds`: sync, simulate, write poses back, deliver reports.
  void OnPhysicsWorldStep(float seconds) override;
  void Step(float seconds) { OnPhysicsWorldStep(seconds); }

  Scene& GetScene() const { return scene; }
  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);
  int SolverIterations() const;
  void SetSolverIterations(int iterations);
  // A collision group no body of this world has yet (RigidBody::SetCollisionGroup).
  int NewCollisionGroup();

  // --- Layer matrix (symmetric; every pair collides by default) --------------------------------
  // False, with a log line naming the layer, for a name the scene's layer table lacks.
  bool SetLayerCollision(std::string_view layerA, std::string_view layerB, bool collide);
  // False for a layer outside 0..31.
  bool SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;
  // The layers that collide with `layer` (its row of the matrix).
  LayerMask CollisionMask(int layer) const;

  // --- Queries (the world as of the last step; a zero or non-finite direction hits nothing) ----
  // The nearest collider on a layer in `mask` along the ray. `ignore` skips one body.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfiniteDistance,
                                    LayerMask mask = kAllLayers, bool includeTriggers = false,
                                    const RigidBody* ignore = nullptr);
  // Every hit along the ray, nearest first, into `hits` (cleared first); returns the count.
  std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::vector<RaycastHit>& hits, LayerMask mask = kAllLayers,
                         bool includeTriggers = false);
  // The first collider a sphere of `radius` meets when swept from `origin`. Colliders the sphere
  // already overlaps at the origin are not reported.
  std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius,
                                       const glm::vec3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       LayerMask mask = kAllLayers, bool includeTriggers = false,
                                       const RigidBody* ignore = nullptr);
  // Every collider overlapping the sphere into `colliders` (cleared first); returns the count.
  std::size_t OverlapSphere(const glm::vec3& center, float radius,
                            std::vector<Collider*>& colliders, LayerMask mask = kAllLayers,
                            bool includeTriggers = false);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                       LayerMask mask = kAllLayers, bool includeTriggers = false);

  // Brings new bodies and colliders in and picks up Transforms moved by code now rather than
  // at the next step.
  void SyncTransforms();
  // Re-reads which body each collider under `object` belongs to; call after re-parenting objects
  // that carry colliders (a collider whose own parent changed is noticed at the next step).
  void RefreshHierarchy(SceneObject& object);

  // Counts for tests and tools.
  std::size_t BodyCount() const;
  std::size_t ColliderCount() const;
  std::size_t JointCount() const;
  long long StepCount() const;

  // Engine side (components call these).
  PhysicsWorldInternals& Internals() { return *impl; }

 private:
  Scene& scene;
  std::unique_ptr<PhysicsWorldInternals> impl;
};

}  // namespace sj
