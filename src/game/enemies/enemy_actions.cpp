// The five enemy actions: hit, dodge, backflip, rest and keep close.
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/movement_behaviour.h"
#include "game/core/level_manager.h"
#include "game/enemies/backflip_goap_action.h"
#include "game/enemies/dodge_shuffle_goap_action.h"
#include "game/enemies/hit_goap_action.h"
#include "game/enemies/keep_close_to_target_action.h"
#include "game/enemies/rest_goap_action.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace sj {

// --- Shared --------------------------------------------------------------------------------------

double EnemyAction::Now() const { return GetTime().Now(); }

bool EnemyAction::IsLevelPlaying() const {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  return !levels || levels->LevelState() == LevelStateType::Playing;
}

// --- Hit -----------------------------------------------------------------------------------------

void HitGoapAction::OnCreated() {
  // Either need blocks the hit. Its CanBackflip effect is what BackflipGoapAction requires, so the
  // planner can put a hit before a backflip.
  Require(BoxerStateName::RequireRest, false);
  Require(BoxerStateName::RequireDodgeAction, false);
  Cause(BoxerStateName::CanBackflip, true);
  Cause(BoxerStateName::HitPerformed, true);
  mainCamera = Ref<Camera>(Camera::Main(GetScene()));
  // Worked out once at creation, so later changes of the win rate do not alter it. A lock of 1
  // second becomes 0.75 at a win rate of 0.5 and 0.5 at a win rate of 1.
  if (EnemyBehaviour* enemy = Enemy(); enemy && enemy->UsesExtendedAI())
    actionLockDuration = glm::mix(actionLockDuration, actionLockDuration * 0.5f, enemy->WinRate());
}

bool HitGoapAction::CheckProceduralPrecondition(PlannerAgent&) {
  EnemyBehaviour* enemy = Enemy();
  Transform* target = enemy ? enemy->Target() : nullptr;
  // Set even when the target is null, so the area does not keep pointing at an earlier target.
  SetExecutionAreaTransform(target);
  // The order matters: a non-null target proves the enemy exists, and IsBodyOnScreen uses it
  // unchecked.
  return target && IsLevelPlaying() && IsBodyOnScreen() && enemy->CanHitPlayer();
}

// A scene without a camera has no view to be out of.
bool HitGoapAction::IsBodyOnScreen() const {
  const Camera* camera = mainCamera.Get();
  if (!camera) camera = Camera::Main(GetScene());
  if (!camera) return true;
  const glm::vec3 p = camera->WorldToViewportPoint(Enemy()->BodyPosition());
  return p.x > 0.f && p.x < 1.f && p.y > 0.f && p.y < 1.f && p.z > 0.f;
}

bool HitGoapAction::TryShot(bool left) {
  EnemyBehaviour* enemy = Enemy();
  BoxerBehaviour* boxer = enemy ? enemy->BoxerBehaviour() : nullptr;
  GlovesController* gloves = boxer ? boxer->GlovesController.Get() : nullptr;
  Transform* target = enemy ? enemy->Target() : nullptr;
  if (!gloves || !target) return false;
  const float r = GetRandom().Range(0.f, 1.f);
  // The left glove gets a value from -1 to 0, the right one from 0 to 1. A false result makes
  // OnExecutionStart try the other hand.
  return left ? gloves->ShootLeftGlove(target, -r) : gloves->ShootRightGlove(target, r);
}

void HitGoapAction::OnExecutionStart() {
  startTime = Now();
  std::array<bool, 2> shots{true, false};  // left, right
  int remaining = 2;
  lastShotFired = false;
  while (remaining > 0 && !lastShotFired) {
    // Draws the hands in random order without repeats; the upper bound has to be exclusive for the
    // index to fit. If pick 0 (left) fails, right is copied into slot 0 and remaining drops to 1,
    // so the next pick is right.
    const int pick = GetRandom().Range(0, remaining);
    lastShotFired = TryShot(shots[pick]);
    shots[pick] = shots[remaining - 1];
    --remaining;
  }
}

ActionResult HitGoapAction::Execute(PlannerAgent&) {
  const EnemyBehaviour* enemy = Enemy();
  if (enemy && enemy->UsesExtendedAI() && enemy->RequirePlanChange()) return ActionResult::Break;
  // The lock runs from the start of the action whether or not a glove was fired.
  return Now() - startTime > actionLockDuration ? ActionResult::Complete : ActionResult::Continue;
}

// --- Dodge ---------------------------------------------------------------------------------------

void DodgeShuffleGoapAction::OnCreated() {
  Require(BoxerStateName::RequireDodgeAction, true);
  Cause(BoxerStateName::RequireDodgeAction, false);
}

// True even when no clear spot was found; the action then keeps the previous dodgePosition.
bool DodgeShuffleGoapAction::CheckProceduralPrecondition(PlannerAgent&) {
  UpdateDodgePosition();
  return true;
}

// The upper limit of a draw, not the latest draw, so a good spot is not dropped just because this
// planning drew a shorter distance.
float DodgeShuffleGoapAction::LargestShuffleDistance() const {
  return shuffleDistance.Mode == GenerativeMode::RandomBetweenTwoConstants
             ? shuffleDistance.ConstantMax
             : shuffleDistance.Constant;
}

// A spot is kept while it is near, clear of the danger points and still a safe step away. A new
// one lies along a random heading, cut short where the floor or the way ends; a heading that
// leaves too short a shuffle is drawn again. Headings well away from the player (which would keep
// the enemy out of the fight) are drawn only once the others found nothing, and with none at all
// the enemy shuffles in place.
void DodgeShuffleGoapAction::UpdateDodgePosition() {
  const EnemyBehaviour* enemy = Enemy();
  if (!enemy) return;
  const float distance = shuffleDistance.GenerateValue(GetRandom());
  const glm::vec3 body = enemy->BodyPosition();
  if (glm::distance(dodgePosition, body) < LargestShuffleDistance() &&
      !enemy->IsInDangerZone(dodgePosition) && enemy->IsSafeStep(dodgePosition))
    return;
  const Transform* target = enemy->Target();
  glm::vec3 toTarget = target ? target->Position() - body : glm::vec3(0.f);
  toTarget.y = 0.f;
  if (glm::length(toTarget) > 0.f) toTarget = glm::normalize(toTarget);
  const glm::vec3 feet = enemy->FeetPosition();
  for (int attempt = 0; attempt < 2 * HEADING_ATTEMPTS; ++attempt) {
    glm::vec3 direction = GetRandom().InsideUnitSphere();
    direction.y = 0.f;
    if (glm::length(direction) <= 0.f) continue;
    direction = glm::normalize(direction);
    const bool anyHeading = attempt >= HEADING_ATTEMPTS;
    if (!anyHeading && glm::dot(direction, toTarget) < LEAST_TOWARD_TARGET) continue;
    const glm::vec3 end = enemy->SafeStepEnd(feet + direction * distance);
    glm::vec3 shuffle = end - feet;
    shuffle.y = 0.f;
    if (glm::length(shuffle) < SHORTEST_SHUFFLE) continue;
    const glm::vec3 candidate = body + shuffle;
    if (enemy->IsInDangerZone(candidate)) continue;
    dodgePosition = candidate;
    return;
  }
  dodgePosition = body;
}

void DodgeShuffleGoapAction::OnExecutionStart() {
  startTime = Now();
  // The result is not needed here; Execute reads the same draw through Value().
  actionLockDuration.GenerateValue(GetRandom());
}

ActionResult DodgeShuffleGoapAction::Execute(PlannerAgent&) {
  EnemyBehaviour* enemy = Enemy();
  if (!enemy) return ActionResult::Break;
  // Receives a point in the world, not a direction, as it does in PickStandOrWander.
  enemy->SetMovingDirection(dodgePosition);
  enemy->EnableMoving(true);
  const bool timeUp = Now() - startTime > actionLockDuration.Value();
  // A shuffle of 1 counts as arrived within 0.05. The time limit ends the action when the spot
  // cannot be reached.
  const bool there = glm::distance(enemy->BodyPosition(), dodgePosition) <
                     ARRIVAL_SHARE * shuffleDistance.Value();
  if (!timeUp && !there) return ActionResult::Continue;
  enemy->EnableMoving(false);
  return ActionResult::Complete;
}

// --- Backflip ------------------------------------------------------------------------------------

void BackflipGoapAction::OnCreated() {
  // A way to clear RequireRest other than RestGoapAction, open only when CanBackflip holds.
  Require(BoxerStateName::CanBackflip, true);
  Cause(BoxerStateName::RequireRest, false);
}

// The flip lands behind and swings the legs through the space in front: both must be safe floor
// with no scenery and no other boxer, or the body strikes a rope and lands beside the edge.
bool BackflipGoapAction::CheckProceduralPrecondition(PlannerAgent&) {
  if (Now() - previousBackflipTime <= TimeBetweenBackflips) return false;
  const EnemyBehaviour* enemy = Enemy();
  if (!enemy) return false;
  const glm::vec3 feet = enemy->FeetPosition();
  const glm::vec3 facing = enemy->Facing();
  return enemy->IsSafeStep(feet - facing * BACKFLIP_ROOM) &&
         enemy->IsSafeStep(feet + facing * BACKFLIP_SWING_ROOM);
}

void BackflipGoapAction::OnExecutionStart() {
  // Both times are set even when there is no movement behaviour to do the flip, so the pause
  // applies then too.
  previousBackflipTime = actionStartTime = Now();
  EnemyBehaviour* enemy = Enemy();
  BoxerBehaviour* boxer = enemy ? enemy->BoxerBehaviour() : nullptr;
  if (MovementBehaviour* movement = boxer ? boxer->MovementBehaviour.Get() : nullptr)
    movement->MakeBackflip();
}

ActionResult BackflipGoapAction::Execute(PlannerAgent&) {
  return Now() - actionStartTime > ActionDuration ? ActionResult::Complete
                                                  : ActionResult::Continue;
}

// --- Rest ----------------------------------------------------------------------------------------

void RestGoapAction::OnCreated() {
  Require(BoxerStateName::RequireRest, true);
  Cause(BoxerStateName::RequireRest, false);
}

// With the extended AI a winning player gets shorter rests, down to a fifth.
float RestGoapAction::ScaledByWinRate(float seconds) const {
  const EnemyBehaviour* enemy = Enemy();
  if (!enemy || !enemy->UsesExtendedAI()) return seconds;
  // A rest of 5 seconds stays 5 at a win rate of 0, becomes 3 at 0.5 and 1 at 1.
  return glm::mix(seconds, seconds / 5.f, enemy->WinRate());
}

void RestGoapAction::OnExecutionStart() {
  // Zero makes the first Execute choose between standing and wandering at once.
  timer = 0.f;
  startTime = Now();
  duration = ScaledByWinRate(actionDuration.GenerateValue(GetRandom()));
}

void RestGoapAction::PickStandOrWander() {
  EnemyBehaviour* enemy = Enemy();
  // Ends any earlier wandering first, since the standing branch returns without touching movement
  // again. Execute has already checked that the enemy exists.
  enemy->EnableMoving(false);
  Random& random = GetRandom();
  if (random.Range(0.f, 1.f) > 0.5f) {
    timer = ScaledByWinRate(standDuration.GenerateValue(random));
    return;
  }
  timer = ScaledByWinRate(motionDuration.GenerateValue(random));
  // The goal is a random point within one unit of the body, redrawn for each wandering spell.
  enemy->SetMovingDirection(enemy->BodyPosition() + random.InsideUnitSphere());
  enemy->EnableMoving(true);
}

ActionResult RestGoapAction::Execute(PlannerAgent&) {
  EnemyBehaviour* enemy = Enemy();
  if (!enemy) return ActionResult::Break;
  timer -= GetTime().DeltaTime();
  if (timer <= 0.f) PickStandOrWander();
  // Unlike the hit, a rest gives way to a plan change with or without the extended AI. Movement is
  // switched off because the pick just above may have started it.
  if (enemy->RequirePlanChange()) {
    enemy->EnableMoving(false);
    return ActionResult::Break;
  }
  if (Now() - startTime <= duration) return ActionResult::Continue;
  // Wandering may still be on when the rest runs out, and it would carry over into the next
  // action.
  enemy->EnableMoving(false);
  return ActionResult::Complete;
}

// --- Keep close ----------------------------------------------------------------------------------

void KeepCloseToTargetAction::OnCreated() { Cause(BoxerStateName::KeepCloseToTarget, true); }

// Unlike the hit, this needs neither the body on screen nor a possible shot, so it stays open when
// hitting is not.
bool KeepCloseToTargetAction::CheckProceduralPrecondition(PlannerAgent&) {
  EnemyBehaviour* enemy = Enemy();
  Transform* target = enemy ? enemy->Target() : nullptr;
  SetExecutionAreaTransform(target);
  return target && IsLevelPlaying();
}

void KeepCloseToTargetAction::OnExecutionStart() { startTime = Now(); }

// Gives no movement order of its own; it only holds the plan until the lock has passed.
ActionResult KeepCloseToTargetAction::Execute(PlannerAgent&) {
  return Now() - startTime > actionLockDuration ? ActionResult::Complete
                                                : ActionResult::Continue;
}

}  // namespace sj
