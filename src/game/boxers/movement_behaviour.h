// The boxer-level front end of movement: joystick or world directions, speed changes, scaled
// knock-backs, dashes and backflips, and turning the body to face its target while it stands.
// The player controller, the enemy brain and its actions, gloves and health move a boxer only
// through it (and simple enemies and level objects through its MovementController).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class MovementController;
class RagdollBehaviour;

class MovementBehaviour : public Component {
 public:
  static constexpr float MIN_DEFLECTION = 0.2f;       // smaller deflections are raised to it
  static constexpr float DEAD_ZONE = 0.05f;           // at or below it a deflection stays as is
  static constexpr int EXTENDED_AI_FULL_LEVEL = 30;   // knock-backs stop weakening from here
  static constexpr float EXTENDED_AI_REDUCTION = 0.9f;
  // No knock-back pushes faster (m/s), whatever the multiplier: a blow staggers a boxer, it does
  // not fling it across the arena.
  static constexpr float MAX_KNOCKBACK_SPEED = 9.f;

  // What the boxer faces; empty = it keeps its heading.
  Ref<SceneObject> Target;
  // Set by the boxer's template: the controller, the moved transform and the balance state.
  Ref<RagdollBehaviour> Ragdoll;

  void SetTarget(Transform* target);
  Transform* TargetTransform() const;

  // The walking speed now (the gloves lower it while a glove is out).
  void SetSpeed(float speed);
  // The walking speed now and the one ResetSpeed returns to.
  void SetDefaultSpeed(float speed);
  void ResetSpeed();
  float StartSpeed() const { return startSpeed; }

  // 0 for the player, whose knock-backs only stop it; the enemy brain sets its own.
  float KnockbackMultiplier() const { return knockbackMultiplier; }
  void SetKnockbackMultiplier(float value) { knockbackMultiplier = value; }

  void StartMoving();
  void StopMoving();
  // Stops the boxer and the controller's physics step until it is enabled again.
  void DisableMovementController();
  // x sideways, y forward, in the boxer's frame. A deflection longer than 0.05 but shorter
  // than 0.2 is raised to 0.2.
  void SetDirection(glm::vec2 direction);
  // A world direction turned into the boxer's frame and walked at full deflection (none for a
  // vertical or zero direction).
  void SetWorldDirection(const glm::vec3& direction);
  // A push at KnockbackMultiplier x power x 9 (at most MAX_KNOCKBACK_SPEED), weakened with the
  // level number while the extended AI switch is on.
  void Knockback(const glm::vec3& direction, float time, float power);
  void Dash(glm::vec2 direction);
  void MakeBackflip();

  // Null without a ragdoll that names one.
  MovementController* GetMovementController() const;
  // The ragdoll's moved transform, or this object's own when the ragdoll names none.
  Transform& TransformToMove() const;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;

 private:
  bool IsStanding() const;
  float KnockbackFactor() const;

  Ref<MovementController> movementController;
  float startSpeed = 0.f;
  float knockbackMultiplier = 0.f;
};

}  // namespace sj
