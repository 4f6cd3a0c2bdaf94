// The boxer's ground movement, one physics step at a time: walking from a 2D direction in the
// boxer's frame, pushes (knock-backs, dashes, a backflip's slide) that override it, gravity once
// the floor is lost, probes that keep a walker on the arena, and the fall when a push throws it
// over. Drives the character mover on its object; MovementBehaviour is its front end for player
// and enemy code, and simple enemies and level objects push it directly.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/character_movement.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

// Rules of one physics step:
// - Walking velocity = (right x input.x x 0.7 + forward x input.y), normalised when longer than 1,
//   x MovementSpeed; none without a character input on the object.
// - While a push runs (game time < its end) it replaces walking: its speed loses a tenth every
//   step. Knock-back status ends with the push.
// - Off the floor, or once fallen, gravity builds up the vertical speed; on it, a downward speed
//   is cleared.
// - Unless knocked back or fallen, a velocity that would carry the boxer where the floor 0.45
//   ahead ends keeps only its world-z part, then only its world-x part (probed 0.245 ahead), or
//   stops; so a diagonal walk slides along an edge and a straight one stops at it.
// - Unless fallen, no floor 0.05 ahead of the boxer along its velocity means it went over: its
//   collider goes off, OnFall fires once, and it drops until ResetVerticalSpeed.
class MovementController : public CharacterControllerBase {
 public:
  static constexpr float SIDE_SPEED_MODIFIER = 0.7f;
  static constexpr float KNOCKBACK_SPEED = 9.f;  // per unit of power; also the dash speed
  static constexpr float DASH_DURATION = 0.5f;
  static constexpr float BACKFLIP_DELAY = 0.2f;
  static constexpr float BACKFLIP_DURATION = 0.3f;

  // Tuning, set by the boxer's template.
  float MovementSpeed = 7.f;  // units per second; changed at run time through MovementBehaviour
  float JumpSpeed = 10.f;     // units per second, upward
  float Gravity = 10.f;       // units per second squared
  // While set the boxer does not turn toward its target.
  bool IsPerformingKnockback = false;
  // What counts as floor for the edge and fall probes; left empty, the "Floor" layer.
  LayerMask GroundLayerMask = 0;

  Event<> OnStartMoving;
  Event<> OnStopMoving;
  Event<> OnBackflip;
  Event<> OnFall;

  void StartMoving();
  // Also clears the direction and the mover's velocity.
  void StopMoving();
  // x sideways (right positive), y forward, in the boxer's frame.
  void SetMovementDirection(glm::vec2 direction) { movementDirection = {direction, 0.f}; }
  glm::vec2 GetMovementDirection() const { return {movementDirection.x, movementDirection.y}; }

  // Stops the boxer, then pushes it along the normalised direction until game time + duration
  // at the current push speed (a zero direction holds it still for that time).
  void Push(glm::vec3 direction, float duration);
  // A push at power x 9 units per second that also keeps the boxer from edge keeping.
  void PerformKnockBack(glm::vec3 direction, float time, float power);
  // A half-second push at 9 along the 2D direction taken as (x, y, 0).
  void Dash(glm::vec2 direction);
  // OnBackflip now; 0.2 s later a 0.3 s push backwards at whatever speed the last push left.
  void MakeBackflip();
  // Back on its feet after a fall or a revival: no vertical speed, collider on, not fallen.
  void ResetVerticalSpeed();
  void OnKnockbackEnd() {}

  bool IsMoving() const { return isMoving; }
  bool HasFallen() const { return hasFallen; }
  bool IsGrounded() const override { return isGrounded; }
  bool IsBeingPushed() const { return isBeingPushed; }
  bool IsBeingKnockedBack() const { return isBeingKnockedBack; }
  // Standing on the floor, on its own feet, with floor all around it within `margin`: a place
  // safe to stand a boxer up again.
  bool StandsWellInside(float margin) const;
  // The speed the running (or last) push has now.
  float PushSpeed() const { return pushSpeed; }
  // The velocity handed to the mover in the last physics step.
  glm::vec3 GetVelocity() const override { return lastVelocity; }
  glm::vec3 GetMovementVelocity() const override { return lastVelocity; }
  // Null until created, and when the object has no mover.
  CharacterMover* GetMover() const { return mover.Get(); }

  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  glm::vec3 WalkingDirection() const;
  bool HasFloorAt(const glm::vec3& point) const;
  bool OverGroundBox(const glm::vec3& point) const;
  // Within the physics step only: it trusts the ground the mover found at its start.
  bool HasFloorAhead(const glm::vec3& velocity, float distance) const;
  glm::vec3 EdgeSafeVelocity(const glm::vec3& velocity) const;
  ICharacterInput* CharacterInput() const { return inputComponent ? characterInput : nullptr; }
  Routine Backflip();

  Ref<CharacterMover> mover;
  float currentVerticalSpeed = 0.f;
  bool isGrounded = false;
  glm::vec3 movementDirection{0.f};
  glm::vec3 lastVelocity{0.f};
  ICharacterInput* characterInput = nullptr;
  Ref<Component> inputComponent;  // the component behind characterInput, which may go first
  Transform* thisTransform = nullptr;
  glm::vec3 pushDirection{0.f};
  bool isBeingPushed = false;
  bool isBeingKnockedBack = false;
  double pushEndTime = 0.0;
  float pushSpeed = 5.f;
  bool hasFallen = false;
  bool isMoving = false;
};

}  // namespace sj
