// The collider components that give objects their shapes in the physics world: the Collider base
// (centre, trigger, material) and the box, sphere, capsule and convex-hull colliders.
//
// Rules of this API:
// - Colliders on a RigidBody's object and on its descendants (up to the next RigidBody) form that
//   body's compound; a collider with no enabled RigidBody above it is static. A trigger collider
//   never pushes anything; it only reports overlaps.
// - Colliders enter the world lazily (before the next step or query), leave it at once when
//   disabled, deactivated or destroyed, and come back when enabled or activated again.
// - Moving a static collider's Transform by code moves it at the next step.
// - Contact reports and queries test each collider's own layer against the matrix or mask. A
//   layer change takes effect from the next step.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/physics/physics_settings.h"

namespace sj {

class PhysicsWorld;
class RigidBody;
class Transform;
struct PhysicsActor;           // the Bullet side of a body, a static collider or a trigger
struct ColliderShape;          // a collider's Bullet shape
struct PhysicsWorldInternals;  // the world's Bullet side (all three in physics_world_internal.h)

enum class Axis { X = 0, Y = 1, Z = 2 };

// Base of the collider components. Sizes are in the collider object's local units (its world
// scale applies); Center is the shape's offset in that space.
class Collider : public Component {
 public:
  ~Collider() override;

  glm::vec3 Center() const { return center; }
  void SetCenter(const glm::vec3& value);
  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value);
  const PhysicsMaterial& Material() const { return material; }
  void SetMaterial(const PhysicsMaterial& value);
  // The body this collider is part of, or null when static or not in the world.
  RigidBody* AttachedRigidBody() const;
  bool IsInWorld() const { return actor != nullptr; }
  // Rebuilds the shape after its object's scale changed.
  void RefreshShape() { ShapeChanged(); }

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  Collider();
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldInternals;

  PhysicsWorld* world = nullptr;
  PhysicsActor* actor = nullptr;
  std::unique_ptr<ColliderShape> shape;
  Transform* lastParent = nullptr;  // to notice re-parenting
  std::uint32_t id = 0;             // stable order of reports
  int childIndex = -1;              // in its body's compound
  glm::vec3 center{0.f};
  PhysicsMaterial material;
  bool trigger = false;
  bool pendingAdd = false;
  bool leaving = false;
  bool rehome = false;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 Size() const { return size; }
  void SetSize(const glm::vec3& value);

 private:
  glm::vec3 size{1.f};
};

class SphereCollider : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float value);

 private:
  float radius = 0.5f;
};

// Height is the whole length along Direction, caps included.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  Axis Direction() const { return direction; }
  void SetDirection(Axis value);

 private:
  float radius = 0.5f;
  float height = 2.f;
  Axis direction = Axis::Y;
};

// The convex hull of points given in the collider object's local space.
class ConvexCollider : public Collider {
 public:
  const std::vector<glm::vec3>& Points() const { return points; }
  void SetPoints(std::vector<glm::vec3> value);

 private:
  std::vector<glm::vec3> points;
};

}  // namespace sj
