/*
 * Turns physics contacts into throws. Both handlers pass the same gate, React, and share its
 * cooldown, so a trigger entry also holds off a solid contact and the reverse. The gate takes the
 * time before KnockBack looks for a boxer, so an object on an accepted layer that belongs to none
 * still uses up the cooldown.
 */
#include "game/enemies/bouncy_block.h"

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "platform/animation/tween_factory.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"

namespace sj {

bool BouncyBlock::React(const SceneObject& other) {
  // Tested before the clock, so an object on another layer never spends the cooldown.
  if (!(playerLayerMask & LayerBit(other.Layer()))) return false;
  const float now = static_cast<float>(GetTime().Now());
  // The comparison is strict: with a cooldown of 0.5, a reaction at 10.0 still refuses a contact
  // at exactly 10.5.
  if (now - collisionTime <= cooldown) return false;
  collisionTime = now;
  return true;
}

void BouncyBlock::OnTriggerContact(const TriggerEvent& trigger) {
  if (trigger.Phase != TriggerPhase::Enter || !trigger.Other) return;
  const SceneObject& other = trigger.Other->Object();
  if (!React(other)) return;
  PopOut();
  KnockBack(other, TRIGGER_KNOCKBACK_TIME, TRIGGER_KNOCKBACK_POWER);
}

void BouncyBlock::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter || !contact.Other) return;
  const SceneObject& other = contact.Other->Object();
  if (!React(other)) return;
  KnockBack(other, SOLID_KNOCKBACK_TIME, SOLID_KNOCKBACK_POWER);
}

void BouncyBlock::PopOut() {
  Transform& face = GetTransform();
  TweenMoveLocalZ(face, distance, fowrardDuration);
  // The delay starts the return when the outward move ends; without it both tweens would drive z
  // at once. With the defaults the face is back after 1.25 s.
  TweenMoveLocalZ(face, 0.f, backwardDuration).SetDelay(fowrardDuration);
}

bool BouncyBlock::KnockBack(const SceneObject& other, float time, float power) {
  BoxerBehaviour* boxer = other.GetComponentInParent<BoxerBehaviour>(true);
  MovementBehaviour* movement = boxer ? boxer->MovementBehaviour.Get() : nullptr;
  MovementController* controller = movement ? movement->GetMovementController() : nullptr;
  if (!controller) return false;
  // The direction comes from the block and not from the contact, so the throw goes the same way
  // whichever side was touched.
  controller->PerformKnockBack(GetTransform().Forward(), time, power);
  GetLog().Info(Concat("Bouncy block throws: ", Object().Name(), " threw ",
                       boxer->BoxerRoot().Name(), " (power ", power, ")"));
  return true;
}

}  // namespace sj
