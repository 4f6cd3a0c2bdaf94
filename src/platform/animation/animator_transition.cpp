/*
 * Fills in the fields of one transition through calls that return the same object, so they chain.
 * Conditions pile up with each call, while the other settings keep the last value given.
 */
#include "platform/animation/animator_transition.h"

#include <algorithm>

namespace sj {

AnimatorTransition& AnimatorTransition::OnTrigger(ParameterId trigger) {
  Conditions.push_back(AnimatorCondition{trigger, ConditionMode::If, 0.f});
  return *this;
}
AnimatorTransition& AnimatorTransition::When(ParameterId parameter, ConditionMode mode,
                                             float threshold) {
  Conditions.push_back(AnimatorCondition{parameter, mode, threshold});
  return *this;
}
AnimatorTransition& AnimatorTransition::Fade(float seconds) {
  // A negative or NaN time becomes 0, since std::max returns its first argument unless the second
  // compares greater.
  Duration = std::max(0.f, seconds);
  return *this;
}
AnimatorTransition& AnimatorTransition::ExitAt(float normalizedTime) {
  // ExitTime already holds 1 by default, so only this flag shows that an exit time was asked for.
  HasExitTime = true;
  ExitTime = std::max(0.f, normalizedTime);
  return *this;
}
AnimatorTransition& AnimatorTransition::StartAt(float normalizedTime) {
  Offset = std::max(0.f, normalizedTime);
  return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool value) {
  CanTransitionToSelf = value;
  return *this;
}

}  // namespace sj
