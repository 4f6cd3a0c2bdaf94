// Rigid-body physics over one Bullet world: the PhysicsWorld module (fixed steps, the layer
// matrix, ray and sphere queries, contact and trigger reports), RigidBody and the collider
// components. Used by the character mover, the ragdoll, the gloves and every object that collides.
//
// Rules of this API:
// - A RigidBody simulates its own object. Colliders on that object and on its descendants (up to
//   the next RigidBody) form one compound body; a collider with no enabled RigidBody above it is
//   static. A trigger collider never pushes anything; it only reports overlaps.
// - Bodies and colliders enter the world lazily (before the next step or query), leave it at once
//   when disabled, deactivated or destroyed, and come back when enabled or activated again.
// - Moving a Transform by code teleports its body at the next step; after each step the simulated
//   pose is written back to the Transform. Queries see the world as of the last step.
// - A body collides as its own object's layer; contact reports and queries test each collider's
//   own layer against the matrix or mask. A layer change takes effect from the next step.
// - Contact and trigger reports are collected during a step and delivered after it, in a fixed
//   order, to every enabled component on the collider's object and on its body's object.
// - Non-finite positions, velocities and forces are refused with a log line.
#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/scene.h"

namespace sj {

class Collider;
class RigidBody;
class Joint;
struct PhysicsActor;           // the Bullet side of a body, a static collider or a trigger
struct ColliderShape;          // a collider's Bullet shape
struct PhysicsWorldInternals;  // the world's Bullet side (all three in physics_world_internal.h)

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// How AddForce and AddTorque apply their vector (Unity's force modes).
enum class ForceMode {
  Force,           // newtons, integrated over the coming step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // newton-seconds, applied at once
  VelocityChange,  // metres per second, applied at once, ignoring mass
};

// How the values of two touching materials combine; the higher of the two modes wins
// (Maximum over Multiply over Minimum over Average).
enum class MaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
  float Friction = 0.6f;
  float Bounciness = 0.f;  // 0 = no bounce, 1 = no energy lost
  MaterialCombine FrictionCombine = MaterialCombine::Average;
  MaterialCombine BounceCombine = MaterialCombine::Average;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Which world axes a body may not turn about or move along.
struct AxisLock {
  bool X = false;
  bool Y = false;
  bool Z = false;
  static AxisLock All() { return {true, true, true}; }
  static AxisLock None() { return {}; }
};

struct RaycastHit {
  glm::vec3 Point{0.f};
  glm::vec3 Normal{0.f};  // surface normal at the hit, facing the query
  float Distance = 0;     // along the query direction from its origin
  ::sj::Collider* Collider = nullptr;
  ::sj::RigidBody* Body = nullptr;  // null for a static collider
};

enum class ContactPhase { Enter, Stay, Exit };

struct ContactPoint {
  glm::vec3 Point{0.f};
  glm::vec3 Normal{0.f};  // from the other collider toward this one
  float Separation = 0;   // negative while penetrating
  float Impulse = 0;      // normal impulse of this point in the last step
};

// One pair of touching colliders, seen from one side. An Exit carries no points and no impulse.
struct ContactEvent {
  static constexpr int kMaxPoints = 4;

  ContactPhase Phase = ContactPhase::Enter;
  ::sj::Collider* ThisCollider = nullptr;
  ::sj::RigidBody* ThisBody = nullptr;  // null for a static collider
  ::sj::Collider* Other = nullptr;
  ::sj::RigidBody* OtherBody = nullptr;  // null for a static collider
  std::array<ContactPoint, kMaxPoints> Points{};
  int PointCount = 0;
  // The impulse the solver applied to this side in the last step (0 while both bodies sleep).
  glm::vec3 Impulse{0.f};
  float ImpulseMagnitude = 0;
  // This body's velocity minus the other's at the start of the step.
  glm::vec3 RelativeVelocity{0.f};

  std::span<const ContactPoint> ContactPoints() const {
    return {Points.data(), static_cast<std::size_t>(PointCount)};
  }
  SceneObject& OtherObject() const;
};

enum class TriggerPhase { Enter, Stay, Exit };

// A collider overlapping a trigger, seen from one side (the trigger's or the visitor's).
struct TriggerEvent {
  TriggerPhase Phase = TriggerPhase::Enter;
  ::sj::Collider* ThisCollider = nullptr;
  ::sj::Collider* Other = nullptr;
  ::sj::RigidBody* OtherBody = nullptr;
  SceneObject& OtherObject() const;
};

struct PhysicsSettings {
  glm::vec3 Gravity{0.f, -9.81f, 0.f};
  int SolverIterations = 10;
  // A body below both speeds for two seconds falls asleep.
  float LinearSleepSpeed = 0.1f;
  float AngularSleepSpeed = 0.1f;
  bool ReportStay = true;  // Stay events every step while a pair touches
};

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

// A simulated body: dynamic (moved by forces, gravity and contacts) or kinematic (moved by code,
// pushes dynamic bodies, is not pushed). Settings may change at any time.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass; }
  void SetMass(float kilograms);  // refused unless finite and above 0
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  bool IsKinematic() const { return kinematic; }
  // Takes effect at the next step; a kinematic body keeps following its Transform.
  void SetKinematic(bool value);
  // Unity-style linear and angular drag (per second).
  float Drag() const { return drag; }
  void SetDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  AxisLock FreezeRotation() const { return freezeRotation; }
  void SetFreezeRotation(AxisLock axes);
  AxisLock FreezePosition() const { return freezePosition; }
  void SetFreezePosition(AxisLock axes);
  // Swept collision for fast small bodies (a flying glove); works on single-collider bodies.
  bool ContinuousCollision() const { return continuous; }
  void SetContinuousCollision(bool value);
  // False keeps the body awake for good (character movers, active ragdolls).
  bool CanSleep() const { return canSleep; }
  void SetCanSleep(bool value);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const glm::vec3& velocity);
  // Velocity of a world point moving with the body.
  glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddImpulse(const glm::vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
  void AddVelocityChange(const glm::vec3& change) { AddForce(change, ForceMode::VelocityChange); }
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: the pose to reach by the end of the next step (contacts see the motion).
  // On a dynamic body these teleport.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  // The simulated pose of the body's object.
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 WorldCenterOfMass() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  bool IsInWorld() const;
  // Rebuilds the compound after moving or scaling collider objects under this body at run time.
  void RefreshColliders();
  // Stops (or restarts) contacts between this body and `other`, both ways, until changed again;
  // kept while either leaves the world and comes back.
  void IgnoreCollisionsWith(RigidBody& other, bool ignore = true);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldInternals;
  bool CheckFinite(const glm::vec3& v, const char* what) const;
  bool CheckFinite(const glm::quat& q, const char* what) const;

  PhysicsWorld* world = nullptr;
  PhysicsActor* actor = nullptr;
  float mass = 1.f;
  float drag = 0.f;
  float angularDrag = 0.05f;
  AxisLock freezeRotation;
  AxisLock freezePosition;
  bool useGravity = true;
  bool kinematic = false;
  bool continuous = false;
  bool canSleep = true;
  bool pendingAdd = false;
  // Kinematic targets waiting for the next step.
  bool hasTargetPosition = false;
  bool hasTargetRotation = false;
  glm::vec3 targetPosition{0.f};
  glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
  // Values given before the body entered the world.
  glm::vec3 pendingVelocity{0.f};
  glm::vec3 pendingAngularVelocity{0.f};
  std::vector<Ref<RigidBody>> ignored;
};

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
