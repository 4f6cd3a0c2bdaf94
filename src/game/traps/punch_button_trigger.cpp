/*
 * Filters trigger contacts down to real presses, then raises the event and plays the button's
 * animation. The enemy layer is looked up once on creation and compared by number at each contact.
 */
#include "game/traps/punch_button_trigger.h"

#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/core/scene.h"

namespace sj {

PunchButtonTrigger::PunchButtonTrigger() {
  // One empty handler, so raising never meets an empty list.
  Triggered.Subscribe([] {});
}

void PunchButtonTrigger::OnCreated() {
  simpleEnemyLayer = GetScene().Layers().NameToLayer("SimpleEnemy");
}

void PunchButtonTrigger::OnTriggerContact(const TriggerEvent& trigger) {
  // Only entering counts, so a body resting on the button does not press it again.
  if (trigger.Phase != TriggerPhase::Enter || !trigger.Other) return;
  const SceneObject& other = trigger.Other->Object();
  if (other.Layer() == simpleEnemyLayer) return;
  // With no root set, this test is skipped and the button's own parts are not filtered out.
  if (const SceneObject* own = root.Get();
      own && other.GetTransform().IsChildOf(own->GetTransform()))
    return;
  Triggered.Raise();
  if (Animator* animator = sbjAnimator.Get()) animator->Play("Push");
}

}  // namespace sj
