/*
 * Passes named animation events on to the haptic manager. OnAnimationEvent matches the event's
 * name exactly and calls the trigger of that name, which other code may also call directly. Each
 * trigger looks the manager up afresh, so nothing is cached here and a scene without one simply
 * gives no vibration.
 */
#include "game/audio/animation_haptic_behaviour.h"

#include "game/audio/haptic_manager.h"

namespace sj {
namespace {

HapticManager* Manager(Component& component) {
  return HapticManager::Instance(component.GetScene());
}

}  // namespace

void AnimationHapticBehaviour::TriggerSuccessHaptic() {
  if (HapticManager* m = Manager(*this)) m->TriggerSuccess();
}
void AnimationHapticBehaviour::TriggerHeavyHaptic() {
  if (HapticManager* m = Manager(*this)) m->TriggerHeavyImpact();
}
void AnimationHapticBehaviour::TriggerMediumHaptic() {
  if (HapticManager* m = Manager(*this)) m->TriggerMediumImpact();
}
void AnimationHapticBehaviour::TriggerLightHaptic() {
  if (HapticManager* m = Manager(*this)) m->TriggerLightImpact();
}

// The result tells whether the name was one of the four, not whether the phone vibrated: a known
// name returns true even when there is no manager.
bool AnimationHapticBehaviour::OnAnimationEvent(std::string_view function,
                                                const AnimationEventArgs&) {
  if (function == "TriggerSuccessHaptic") TriggerSuccessHaptic();
  else if (function == "TriggerHeavyHaptic") TriggerHeavyHaptic();
  else if (function == "TriggerMediumHaptic") TriggerMediumHaptic();
  else if (function == "TriggerLightHaptic") TriggerLightHaptic();
  else return false;
  return true;
}

}  // namespace sj
