#include "game/boxers/movement_behaviour.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "platform/core/transform.h"

namespace sj {

void MovementBehaviour::OnCreated() {
  // The ragdoll must be assigned by now; one set later would supply a transform and balance but no
  // controller.
  if (RagdollBehaviour* ragdoll = Ragdoll.Get())
    movementController = ragdoll->MovementController;
}

void MovementBehaviour::OnFirstFrame() {
  // Takes whatever speed the controller has by the first frame, including one given through
  // SetSpeed earlier. Until then ResetSpeed would set 0, unless SetDefaultSpeed had been called.
  if (MovementController* controller = movementController.Get())
    startSpeed = controller->MovementSpeed;
}

void MovementBehaviour::SetTarget(Transform* target) {
  Target = target ? Ref<SceneObject>(&target->Object()) : Ref<SceneObject>();
}

Transform* MovementBehaviour::TargetTransform() const {
  SceneObject* target = Target.Get();
  return target ? &target->GetTransform() : nullptr;
}

MovementController* MovementBehaviour::GetMovementController() const {
  return movementController.Get();
}

Transform& MovementBehaviour::TransformToMove() const {
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  Transform* moved = ragdoll ? ragdoll->TransformToMove() : nullptr;
  return moved ? *moved : GetTransform();
}

void MovementBehaviour::SetSpeed(float speed) {
  if (MovementController* controller = movementController.Get()) controller->MovementSpeed = speed;
}

void MovementBehaviour::SetDefaultSpeed(float speed) {
  SetSpeed(speed);
  startSpeed = speed;
}

void MovementBehaviour::ResetSpeed() { SetSpeed(startSpeed); }

void MovementBehaviour::StartMoving() {
  if (MovementController* controller = movementController.Get()) controller->StartMoving();
}

void MovementBehaviour::StopMoving() {
  if (MovementController* controller = movementController.Get()) controller->StopMoving();
}

void MovementBehaviour::DisableMovementController() {
  MovementController* controller = movementController.Get();
  if (!controller) return;
  // Stopping comes first because it zeroes the mover's velocity; a disabled controller no longer
  // updates it.
  controller->StopMoving();
  controller->SetEnabled(false);
}

void MovementBehaviour::SetDirection(glm::vec2 direction) {
  MovementController* controller = movementController.Get();
  if (!controller) return;
  const float length = glm::length(direction);
  // A deflection of (0.06, 0.08) has length 0.1, so it is doubled to (0.12, 0.16), keeping its
  // heading. The dead zone test also keeps a zero length out of the division.
  if (length > DEAD_ZONE && length < MIN_DEFLECTION) direction *= MIN_DEFLECTION / length;
  controller->SetMovementDirection(direction);
}

void MovementBehaviour::SetWorldDirection(const glm::vec3& direction) {
  // The inverse rotation brings the direction into the body's frame, where local z becomes the
  // forward component y. Height is dropped before normalising, so a sloping direction still gives
  // full deflection.
  const glm::vec3 local = glm::inverse(TransformToMove().Rotation()) * direction;
  const glm::vec2 planar(local.x, local.z);
  const float length = glm::length(planar);
  SetDirection(length > 0.f ? planar / length : glm::vec2(0.f));
}

float MovementBehaviour::KnockbackFactor() const {
  const ABTestsManager* switches = ABTestsManager::Instance(GetScene());
  if (!switches || !switches->UseExtendedAIMark) return 1.f;
  const LevelManager* levels = LevelManager::Instance(GetScene());
  const int level = levels ? levels->Level() : 0;
  // At level 15 progress is 0.5 and the factor 0.55; from level 30 on it stays at 0.1. Without a
  // level manager the level counts as 0 and nothing is weakened.
  const float progress =
      std::min(static_cast<float>(level) / static_cast<float>(EXTENDED_AI_FULL_LEVEL), 1.f);
  return 1.f - EXTENDED_AI_REDUCTION * progress;
}

void MovementBehaviour::Knockback(const glm::vec3& direction, float time, float power) {
  MovementController* controller = movementController.Get();
  if (!controller) return;
  // The controller's knock-back is power x 9 with edge keeping off: the same push, scaled.
  const float scaled = KnockbackFactor() * knockbackMultiplier * power;
  const float cap = MAX_KNOCKBACK_SPEED / MovementController::KNOCKBACK_SPEED;
  controller->PerformKnockBack(direction, time, std::min(scaled, cap));
}

void MovementBehaviour::Dash(glm::vec2 direction) {
  if (MovementController* controller = movementController.Get()) controller->Dash(direction);
}

void MovementBehaviour::MakeBackflip() {
  if (MovementController* controller = movementController.Get()) controller->MakeBackflip();
}

bool MovementBehaviour::IsStanding() const {
  RagdollBehaviour* ragdoll = Ragdoll.Get();
  const BalanceBehaviour* balance = ragdoll ? ragdoll->BalanceBehaviour.Get() : nullptr;
  // A boxer with no ragdoll or no balance component counts as standing, so it can still turn.
  return !balance || balance->State() == BalanceState::Standing;
}

void MovementBehaviour::OnPhysicsStep() {
  const Transform* target = TargetTransform();
  const MovementController* controller = movementController.Get();
  if (!target || !IsStanding()) return;
  // The heading is held during a knock-back; a missing controller does not prevent turning.
  if (controller && controller->IsPerformingKnockback) return;
  Transform& moved = TransformToMove();
  const glm::vec3 position = moved.Position();
  glm::vec3 toTarget = target->Position() - position;
  toTarget.y = 0.f;  // the target at the boxer's own height
  const float length = glm::length(toTarget);
  // A target directly above or below leaves no horizontal direction, and the division below would
  // fail.
  if (length <= 0.f) return;
  moved.SetRotation(LookRotation(toTarget / length));
}

}  // namespace sj
