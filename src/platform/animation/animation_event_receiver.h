// The clips' events as the animated body sees them: components on the Animator's object that
// implement AnimationEventReceiver get every event a playing clip reaches, with its arguments.
// The boxer's punch clips tell the gloves their impact frames through it.
#pragma once

#include <string_view>

namespace sj {

class AnimationClip;
class Animator;

struct AnimationEventArgs {
  std::string_view String;
  int Int = 0;
  float Float = 0.f;
  const AnimationClip* Clip = nullptr;
  float Time = 0.f;  // the event's clip time
  Animator* Source = nullptr;
  int Layer = 0;
  std::string_view State;
};

// Implemented by components on the animated body (the Animator's object) that want the clips'
// events; the function name is the event's "function". Return true when the function is yours.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual bool OnAnimationEvent(std::string_view function, const AnimationEventArgs& args) = 0;
};

}  // namespace sj
