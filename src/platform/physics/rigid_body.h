// RigidBody, the component that simulates its object: dynamic (moved by forces, gravity and
// contacts) or kinematic (moved by code), with Unity's force modes and kinematic moves.
//
// Rules of this API:
// - A RigidBody simulates its own object. Colliders on that object and on its descendants (up to
//   the next RigidBody) form one compound body (colliders.h).
// - Bodies enter the world lazily (before the next step or query), leave it at once when
//   disabled, deactivated or destroyed, and come back when enabled or activated again.
// - Moving a Transform by code teleports its body at the next step; after each step the simulated
//   pose is written back to the Transform. Queries see the world as of the last step.
// - A body collides as its own object's layer. A layer change takes effect from the next step.
// - Non-finite positions, velocities and forces are refused with a log line.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_settings.h"

namespace sj {

class PhysicsWorld;
struct PhysicsActor;           // the Bullet side of a body (physics_world_internal.h)
struct PhysicsWorldInternals;  // the world's Bullet side (physics_world_internal.h)

// How AddForce and AddTorque apply their vector (Unity's force modes).
enum class ForceMode {
  Force,           // newtons, integrated over the coming step
  Acceleration,    // like Force, ignoring mass
  Impulse,         // newton-seconds, applied at once
  VelocityChange,  // metres per second, applied at once, ignoring mass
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
  // Bodies sharing a group above 0 never touch each other (a ragdoll's parts); 0 is no group.
  // Their pairs never reach the narrow phase, so a group of n costs nothing for its n*n pairs.
  int CollisionGroup() const { return collisionGroup; }
  void SetCollisionGroup(int group);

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
  int collisionGroup = 0;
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

}  // namespace sj
