#include "game/boxers/movement_animation_behaviour.h"

#include "game/boxers/movement_controller.h"

namespace sj {

void MovementAnimationBehaviour::OnCreated() {
  movementController = Ref<MovementController>(GetComponent<MovementController>());
  Animator* found = GetComponent<Animator>();
  if (!found) found = GetComponentInChildren<Animator>(true);
  animator = Ref<Animator>(found);
}

void MovementAnimationBehaviour::OnEnabled() { Subscribe(); }

void MovementAnimationBehaviour::OnDisabled() { Unsubscribe(); }

void MovementAnimationBehaviour::Subscribe() {
  MovementController* controller = movementController.Get();
  if (!controller || startMovingToken != 0) return;
  startMovingToken = controller->OnStartMoving.Subscribe([this] { HandleStartMoving(); });
  stopMovingToken = controller->OnStopMoving.Subscribe([this] { HandleStopMoving(); });
  backflipToken = controller->OnBackflip.Subscribe([this] { HandleBackflip(); });
  fallToken = controller->OnFall.Subscribe([this] { HandleFall(); });
}

void MovementAnimationBehaviour::Unsubscribe() {
  if (MovementController* controller = movementController.Get()) {
    controller->OnStartMoving.Unsubscribe(startMovingToken);
    controller->OnStopMoving.Unsubscribe(stopMovingToken);
    controller->OnBackflip.Unsubscribe(backflipToken);
    controller->OnFall.Unsubscribe(fallToken);
  }
  startMovingToken = stopMovingToken = backflipToken = fallToken = 0;
}

void MovementAnimationBehaviour::OnFrame() {
  MovementController* controller = movementController.Get();
  Animator* body = animator.Get();
  if (!controller || !body) return;
  const glm::vec2 direction = controller->GetMovementDirection();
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

void MovementAnimationBehaviour::HandleFall() {
  if (Animator* body = animator.Get()) body->SetTrigger(FALL);
}

}  // namespace sj
