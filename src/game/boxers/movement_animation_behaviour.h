// Feeds a boxer's movement to its animation: the walking direction as the "Forward" and
// "Direction" floats every frame, and the controller's start, stop, backflip and fall events as
// triggers. Sits on the animated body beside its MovementController and Animator.
#pragma once

#include "platform/animation/animator.h"
#include "platform/animation/animator_parameter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class MovementController;

class MovementAnimationBehaviour : public Component {
 public:
  static constexpr ParameterId FORWARD{"Forward"};
  static constexpr ParameterId DIRECTION{"Direction"};
  static constexpr ParameterId START_MOVING{"StartMoving"};
  static constexpr ParameterId STOP_MOVING{"StopMoving"};
  static constexpr ParameterId BACKFLIP{"Backflip"};
  static constexpr ParameterId FALL{"Fall"};

  // Scales both floats (a walk cycle played faster or slower than the body moves).
  float AnimationSpeedMultiplier = 1.f;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void HandleStartMoving();
  void HandleStopMoving();
  void HandleBackflip();
  void HandleFall();

  Ref<MovementController> movementController;
  Ref<Animator> animator;
  Subscription startMovingSubscription;
  Subscription stopMovingSubscription;
  Subscription backflipSubscription;
  Subscription fallSubscription;
};

}  // namespace sj
