// PunchButtonTrigger: a pressure button of the scenery. Anything but a crowd enemy or a part of
// the button itself entering its trigger volume raises Triggered (wired to a trap's Punch) and
// plays the button's "Push" state.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class PunchButtonTrigger : public Component {
 public:
  PunchButtonTrigger();

  // Set on the component.
  Ref<Animator> sbjAnimator;
  Ref<SceneObject> root;  // the button's own object tree, whose colliders never press it
  Event<> Triggered;

  void OnCreated() override;
  void OnTriggerContact(const TriggerEvent& trigger) override;

 private:
  int simpleEnemyLayer = -1;
};

}  // namespace sj
