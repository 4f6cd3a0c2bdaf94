// A layer of an animator controller: its states and the transitions between them, a weight and
// an optional bone mask. Higher layers override lower ones on their bones by their weight.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_state.h"
#include "platform/animation/animator_transition.h"

namespace sj {

class AnimationClip;

struct AnimatorLayer {
  std::string Name;
  float Weight = 1.f;
  // Bones this layer drives; empty = every bone. Higher layers override lower ones on their
  // bones by their weight (an empty state weighs nothing, so a masked arm layer idles in one).
  std::vector<std::string> Mask;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> Transitions;
  int DefaultState = 0;

  int AddState(AnimatorState state);
  int AddClipState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.f);
  int AddEmptyState(std::string name);
  // The reference stays valid until the next AddTransition on this layer.
  AnimatorTransition& AddTransition(int from, int to);
  // Index of the state, or -1.
  int FindState(std::string_view name) const;
};

}  // namespace sj
