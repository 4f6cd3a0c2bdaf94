// Joints between two rigid bodies (or a body and the world): hinge, cone-twist and fixed. The
// ragdoll builds its skeleton from them. A joint sits on the object of its first RigidBody.
//
// Rules: anchors and axes are in the local space of their body's object. The joint's rest pose is
// the bodies' relative pose when the joint is first made (angles count from there). Settings are
// read when the joint enters the world; call Refresh() after changing them at run time. A joint
// whose bodies are not both in the world waits until they are.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class PhysicsWorld;
class RigidBody;
struct PhysicsJointRecord;     // the Bullet constraint (physics_world_internal.h)
struct PhysicsWorldInternals;  // the world's Bullet side (physics_world_internal.h)

class Joint : public Component {
 public:
  ~Joint() override;

  // The other body; empty = the joint holds this body to a fixed point in the world.
  Ref<RigidBody> ConnectedBody;
  // The joint point in this object's local space.
  glm::vec3 Anchor{0.f};
  // When on, ConnectedAnchor is taken from where Anchor lies when the joint is first made.
  bool AutoConfigureConnectedAnchor = true;
  // The joint point in the connected object's local space (world space without a body).
  glm::vec3 ConnectedAnchor{0.f};
  // Whether the two jointed bodies still collide with each other.
  bool EnableCollision = false;
  // Solver iterations for this joint; 0 = the world's setting.
  int SolverIterations = 0;

  // Re-makes the constraint with the current settings (and a fresh rest pose).
  void Refresh();
  bool IsInWorld() const { return record != nullptr; }
  // The body on this joint's object, or null.
  RigidBody* Body() const;

  void OnEnabled() override;
  void OnDisabled() override;

 protected:
  Joint() = default;
  PhysicsJointRecord* NativeRecord() const { return record; }

 private:
  friend struct PhysicsWorldInternals;
  PhysicsWorld* world = nullptr;
  PhysicsJointRecord* record = nullptr;
  // The joint frame in each object's (unscaled) frame, fixed when the joint is first made.
  glm::vec3 framePositionA{0.f};
  glm::quat frameRotationA{1.f, 0.f, 0.f, 0.f};
  glm::vec3 framePositionB{0.f};
  glm::quat frameRotationB{1.f, 0.f, 0.f, 0.f};
  bool framesResolved = false;
  bool pending = false;
};

// Turns about one axis, optionally within limits (degrees, from the rest pose).
class HingeJoint : public Joint {
 public:
  glm::vec3 Axis{1.f, 0.f, 0.f};
  bool UseLimits = false;
  float LowerLimit = -45.f;
  float UpperLimit = 45.f;

  // The current angle from the rest pose, degrees (0 while not in the world).
  float Angle() const;
};

// A ball joint whose twist about TwistAxis and swing of that axis are limited (degrees, half
// spans, symmetric): the shoulders, hips and neck of a ragdoll.
class ConeTwistJoint : public Joint {
 public:
  glm::vec3 TwistAxis{1.f, 0.f, 0.f};
  glm::vec3 SwingAxis{0.f, 1.f, 0.f};
  float Swing1Span = 45.f;  // about SwingAxis
  float Swing2Span = 45.f;  // about TwistAxis x SwingAxis
  float TwistSpan = 20.f;   // about TwistAxis
};

// Holds the two bodies in their rest pose relative to each other.
class FixedJoint : public Joint {};

}  // namespace sj
