#include "platform/animation/animator_layer.h"

#include <utility>

#include "platform/animation/animator_motion.h"

namespace sj {

int AnimatorLayer::AddState(AnimatorState state) {
  States.push_back(std::move(state));
  return static_cast<int>(States.size()) - 1;
}
int AnimatorLayer::AddClipState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                float speed) {
  return AddState(AnimatorState{std::move(name), AnimatorMotion::Clip(std::move(clip)), speed, {}});
}
int AnimatorLayer::AddEmptyState(std::string name) {
  return AddState(AnimatorState{std::move(name), AnimatorMotion{}, 1.f, {}});
}
AnimatorTransition& AnimatorLayer::AddTransition(int from, int to) {
  AnimatorTransition transition;
  transition.From = from;
  transition.To = to;
  Transitions.push_back(std::move(transition));
  return Transitions.back();
}
int AnimatorLayer::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < States.size(); ++i)
    if (States[i].Name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace sj
