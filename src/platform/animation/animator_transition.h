// A transition of an animator layer: from one state (or any state) to another when all its
// conditions on the parameters hold and its exit time is reached, with a cross-fade. Built with
// chained calls on AnimatorLayer::AddTransition.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation/animator_parameter.h"

namespace sj {

enum class ConditionMode : std::uint8_t {
  If,        // bool true, or trigger set
  IfNot,     // bool false
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
  ParameterId Parameter;
  ConditionMode Mode = ConditionMode::If;
  float Threshold = 0.f;
};

// From this "state" a transition can leave whatever state the layer is in.
inline constexpr int kAnyState = -1;

struct AnimatorTransition {
  int From = kAnyState;
  int To = 0;
  std::vector<AnimatorCondition> Conditions;  // all must hold
  float Duration = 0.1f;                      // cross-fade seconds (animator time)
  bool HasExitTime = false;
  float ExitTime = 1.f;                       // normalized time of the source state
  float Offset = 0.f;                         // normalized start time of the destination
  bool CanTransitionToSelf = false;           // any-state transitions only

  // Builders, chained: layer.AddTransition(kAnyState, hook).OnTrigger(id).Fade(0.05f).
  AnimatorTransition& OnTrigger(ParameterId trigger);
  AnimatorTransition& When(ParameterId parameter, ConditionMode mode, float threshold = 0.f);
  AnimatorTransition& Fade(float seconds);
  AnimatorTransition& ExitAt(float normalizedTime);
  AnimatorTransition& StartAt(float normalizedTime);
  AnimatorTransition& ToSelf(bool value = true);
};

}  // namespace sj
