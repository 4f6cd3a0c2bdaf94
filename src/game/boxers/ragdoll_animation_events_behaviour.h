// RagdollAnimationEventsBehaviour: on a boxer's animated body, turns the impact frames of the
// two punch animations into OnLeftPunch / OnRightPunch. The gloves controller listens and lets
// the glove leave the hand at that moment.
#pragma once

#include "platform/animation/animation_event_receiver.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class RagdollAnimationEventsBehaviour : public Component, public AnimationEventReceiver {
 public:
  RagdollAnimationEventsBehaviour();

  Event<> OnLeftPunch;
  Event<> OnRightPunch;

  // Called by the animator at the impact frames ("OnLeftPunchAnimationEvent" and
  // "OnRightPunchAnimationEvent" in the clips).
  void OnLeftPunchAnimationEvent() { OnLeftPunch.Raise(); }
  void OnRightPunchAnimationEvent() { OnRightPunch.Raise(); }

  bool OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) override;
};

}  // namespace sj
