#include "game/boxers/ragdoll_animation_events_behaviour.h"

namespace sj {

RagdollAnimationEventsBehaviour::RagdollAnimationEventsBehaviour() {
  // One empty handler each, so raising never meets an empty list.
  OnLeftPunch.Subscribe([] {});
  OnRightPunch.Subscribe([] {});
}

bool RagdollAnimationEventsBehaviour::OnAnimationEvent(std::string_view function,
                                                       const AnimationEventArgs&) {
  if (function == "OnLeftPunchAnimationEvent") {
    OnLeftPunchAnimationEvent();
    return true;
  }
  if (function == "OnRightPunchAnimationEvent") {
    OnRightPunchAnimationEvent();
    return true;
  }
  return false;
}

}  // namespace sj
