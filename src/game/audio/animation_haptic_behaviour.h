// AnimationHapticBehaviour: lets a clip's events vibrate the phone. Put it beside an Animator;
// the events "TriggerSuccessHaptic", "TriggerHeavyHaptic", "TriggerMediumHaptic" and
// "TriggerLightHaptic" go to the haptic manager's success, heavy, medium and light triggers.
#pragma once

#include "platform/animation/animation_event_receiver.h"
#include "platform/core/component.h"

namespace sj {

class AnimationHapticBehaviour : public Component, public AnimationEventReceiver {
 public:
  void TriggerSuccessHaptic();
  void TriggerHeavyHaptic();
  void TriggerMediumHaptic();
  void TriggerLightHaptic();

  bool OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) override;
};

}  // namespace sj
