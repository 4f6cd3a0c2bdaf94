/*
 * Builds a timeline on the tween state behind the handle. Calls look the state up afresh and do
 * nothing when it is gone or not a sequence. Tweens are handed to the runner with a start time:
 * Duration for appending, LastStart for joining. Callbacks are stored as entries here.
 */
#include "platform/animation/sequence.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/animation/tween_runner.h"
#include "platform/animation/tween_state.h"

namespace sj {

namespace {

using Kind = TweenState::Kind;

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  TweenState* s = Lookup();
  if (s && s->TweenKind == Kind::Sequence) runner->Adopt(*s, tween.Id(), s->Duration);
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  TweenState* s = Lookup();
  if (s && s->TweenKind == Kind::Sequence) runner->Adopt(*s, tween.Id(), s->LastStart);
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  TweenState* s = Lookup();
  if (s && s->TweenKind == Kind::Sequence) runner->Adopt(*s, tween.Id(), std::max(0.f, atSeconds));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  TweenState* s = Lookup();
  // Duration is where the next append starts, so a gap is just a longer Duration: at 1, an
  // interval of 0.5 moves the next tween to 1.5.
  if (s && s->TweenKind == Kind::Sequence && !s->Started) s->Duration += std::max(0.f, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  TweenState* s = Lookup();
  if (s) InsertCallback(s->Duration, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  TweenState* s = Lookup();
  if (!s || s->TweenKind != Kind::Sequence || s->Started) return *this;
  const float at = std::max(0.f, atSeconds);
  s->Entries.push_back(TweenState::Entry{TweenId{}, at, -1.f, false, std::move(callback)});
  // Stretches the timeline to reach a late callback: one at 3 in a sequence of 2 seconds makes it
  // 3.
  s->Duration = std::max(s->Duration, at);
  return *this;
}

}  // namespace sj
