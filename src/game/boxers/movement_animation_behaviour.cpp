/*
 * Connects a movement controller to an animator in two ways: the direction is polled each frame,
 * while starts, stops, backflips and falls arrive as events and become triggers. Both components
 * are looked up on creation, so that must come before enabling. The subscriptions last from
 * enabling to disabling.
 */
#include "game/boxers/movement_animation_behaviour.h"

#include "game/boxers/movement_controller.h"

namespace sj {

void MovementAnimationBehaviour::OnCreated() {
  movementController = Ref<MovementController>(GetComponent<MovementController>());
  Animator* found = GetComponent<Animator>();
  // An animator on this object takes precedence; the children are searched when it has none.
  if (!found) found = GetComponentInChildren<Animator>(true);
  animator = Ref<Animator>(found);
}

void MovementAnimationBehaviour::OnEnabled() { Subscribe(); }

void MovementAnimationBehaviour::OnDisabled() { Unsubscribe(); }

void MovementAnimationBehaviour::Subscribe() {
  MovementController* controller = movementController.Get();
  // The four subscriptions are made and reset together, so the first one stands for all and a
  // repeated call adds no second handler.
  if (!controller || startMovingSubscription) return;
  startMovingSubscription =
      controller->OnStartMoving.SubscribeScoped([this] { HandleStartMoving(); });
  stopMovingSubscription = controller->OnStopMoving.SubscribeScoped([this] { HandleStopMoving(); });
  backflipSubscription = controller->OnBackflip.SubscribeScoped([this] { HandleBackflip(); });
  fallSubscription = controller->OnFall.SubscribeScoped([this] { HandleFall(); });
}

void MovementAnimationBehaviour::Unsubscribe() {
  startMovingSubscription.Reset();
  stopMovingSubscription.Reset();
  backflipSubscription.Reset();
  fallSubscription.Reset();
}

void MovementAnimationBehaviour::OnFrame() {
  MovementController* controller = movementController.Get();
  Animator* body = animator.Get();
  if (!controller || !body) return;
  const glm::vec2 direction = controller->GetMovementDirection();
  // A direction of (0.5, 1) with a multiplier of 2 gives Forward 2 and Direction 1.
  body->SetFloat(FORWARD, direction.y * AnimationSpeedMultiplier);
  body->SetFloat(DIRECTION, direction.x * AnimationSpeedMultiplier);
}

void MovementAnimationBehaviour::HandleStartMoving() {
  Animator* body = animator.Get();
  if (!body) return;
  // A boxer that walks again after a fall (a revival) must not fall back into the fall pose.
  body->ResetTrigger(FALL);
  body->ResetTrigger(STOP_MOVING);
  body->SetTrigger(START_MOVING);
}

// Dashes and knock-backs arrive here too, because the controller's Push begins with StopMoving. In
// a backflip the stop follows the backflip event after a delay.
void MovementAnimationBehaviour::HandleStopMoving() {
  Animator* body = animator.Get();
  if (!body) return;
  body->ResetTrigger(START_MOVING);
  body->SetTrigger(STOP_MOVING);
}

void MovementAnimationBehaviour::HandleBackflip() {
  Animator* body = animator.Get();
  if (!body) return;
  body->ResetTrigger(BACKFLIP);
  body->SetTrigger(BACKFLIP);
}

// The controller raises this once per fall, until ResetVerticalSpeed clears its fallen flag.
void MovementAnimationBehaviour::HandleFall() {
  if (Animator* body = animator.Get()) body->SetTrigger(FALL);
}

}  // namespace sj
