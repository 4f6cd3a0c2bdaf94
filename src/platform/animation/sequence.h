// A sequence: a tween whose timeline plays other tweens, intervals and callbacks, one after
// another or together (a pop, a hold, then a fade). CreateSequence in tween_factory.h makes one;
// the TweenRunner plays it like any other tween.
#pragma once

#include <functional>

#include "platform/animation/tween.h"

namespace sj {

class TweenRunner;

// A timeline of tweens, intervals and callbacks, built before it first plays (in the frame it is
// made). Tweens handed to it must not have started yet; they then belong to the sequence, which
// plays them (their own delay and finite loops included) and kills them with itself. Start
// values are taken when the timeline reaches each tween, so appended moves chain. A sequence
// that has started, or a tween that cannot be adopted, ignores the call.
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(TweenRunner* runner, TweenId id) : Tween(runner, id) {}

  // After everything so far.
  Sequence& Append(const Tween& tween);
  // Together with the last appended or joined tween.
  Sequence& Join(const Tween& tween);
  // At a given time of the timeline.
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace sj
