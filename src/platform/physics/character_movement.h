// Character movement: the mover (a floating capsule body with a downward ground sensor), the
// controller base that drives it every physics step, and the character-input interface with a
// code-driven implementation. The boxers' movement controllers and the crowd enemies build on it.
//
// How the mover works: its capsule floats StepHeightRatio x ColliderHeight above the feet, so it
// climbs small steps without touching them; CheckForGround sweeps a sphere down from the capsule's
// centre and, when it finds ground, works out the vertical speed that brings the feet onto it
// within one step. SetVelocity hands the body the wanted velocity plus that correction. The body
// never turns, has no friction, never sleeps and ignores gravity: the controller supplies all of
// its motion.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace sj {

class CharacterMover : public Component {
 public:
  // --- Shape, in the local units of the mover's object (its scale applies) ------------------
  float ColliderHeight() const { return colliderHeight; }
  void SetColliderHeight(float value);
  float ColliderThickness() const { return colliderThickness; }
  void SetColliderThickness(float value);
  // The centre of the full-height capsule relative to the object's origin; the default puts the
  // origin at the feet.
  glm::vec3 ColliderOffset() const { return colliderOffset; }
  void SetColliderOffset(const glm::vec3& value);
  // The share of the height taken off the bottom of the capsule: the step it can climb (0..0.9).
  float StepHeightRatio() const { return stepHeightRatio; }
  void SetStepHeightRatio(float value);
  // Re-applies the shape to the capsule, also after the object (or a parent) was scaled.
  void RecalculateColliderDimensions();

  // --- Ground --------------------------------------------------------------------------------
  // Sweeps for ground below the capsule; run it once per physics step before SetVelocity.
  void CheckForGround();
  bool IsGrounded() const { return grounded; }
  // Where the last check found ground (meaningful while grounded).
  glm::vec3 GetGroundPoint() const { return groundPoint; }
  glm::vec3 GetGroundNormal() const { return groundNormal; }
  Collider* GetGroundCollider() const { return groundCollider; }
  // The extended range also finds ground one step height further down and pulls the body onto
  // it, so a walking character stays on the floor down small steps and slopes.
  void SetExtendedSensorRange(bool value) { extendedSensorRange = value; }
  bool IsUsingExtendedSensorRange() const { return extendedSensorRange; }
  // The layers that count as ground; by default every layer the mover's own layer collides with.
  void SetGroundMask(LayerMask mask) { groundMask = mask; }
  void UseCollisionLayersAsGround() { groundMask.reset(); }
  LayerMask GroundMask() const;

  // --- Motion --------------------------------------------------------------------------------
  // The velocity for the coming physics step (plus the ground correction of the last check).
  void SetVelocity(const glm::vec3& velocity);
  // The body's current velocity.
  glm::vec3 GetVelocity() const;

  // Off: the capsule takes part in no contact (the body passes through everything).
  void SetColliderEnabled(bool value);
  bool IsColliderEnabled() const;

  RigidBody* Body() const { return body; }
  CapsuleCollider* Capsule() const { return capsule; }

  void OnCreated() override;

 private:
  glm::vec3 CapsuleCenter() const;

  RigidBody* body = nullptr;
  CapsuleCollider* capsule = nullptr;
  float colliderHeight = 2.f;
  float colliderThickness = 1.f;
  glm::vec3 colliderOffset{0.f, 1.f, 0.f};
  float stepHeightRatio = 0.25f;
  float sensorRadiusRatio = 0.8f;  // sweep sphere against the capsule's radius
  std::optional<LayerMask> groundMask;
  glm::vec3 groundAdjustment{0.f};
  glm::vec3 groundPoint{0.f};
  glm::vec3 groundNormal{0.f, 1.f, 0.f};
  Collider* groundCollider = nullptr;
  bool grounded = false;
  bool extendedSensorRange = false;
};

// Base of the components that turn input into a mover's velocity every physics step. Jump and
// land events carry the velocity at that moment.
class CharacterControllerBase : public Component {
 public:
  virtual glm::vec3 GetVelocity() const = 0;
  virtual glm::vec3 GetMovementVelocity() const = 0;
  virtual bool IsGrounded() const = 0;

  Event<glm::vec3> OnJump;
  Event<glm::vec3> OnLand;
};

// What a controller reads from whoever drives the character: a player's device, an AI, a script.
// Controllers find it on their object with GetComponent<ICharacterInput>().
class ICharacterInput {
 public:
  virtual ~ICharacterInput() = default;
  virtual float GetHorizontalMovementInput() const = 0;
  virtual float GetVerticalMovementInput() const = 0;
  virtual bool IsJumpKeyPressed() const = 0;
  // (horizontal, vertical)
  glm::vec2 GetMovementInput() const {
    return {GetHorizontalMovementInput(), GetVerticalMovementInput()};
  }
};

// Character input set by code.
class ScriptedCharacterInput : public Component, public ICharacterInput {
 public:
  // x horizontal (right positive), y vertical (forward positive).
  void SetMovementDirection(const glm::vec2& direction) { movement = direction; }
  void SetJumpKeyPressed(bool pressed) { jump = pressed; }

  float GetHorizontalMovementInput() const override { return movement.x; }
  float GetVerticalMovementInput() const override { return movement.y; }
  bool IsJumpKeyPressed() const override { return jump; }

 private:
  glm::vec2 movement{0.f};
  bool jump = false;
};

}  // namespace sj
