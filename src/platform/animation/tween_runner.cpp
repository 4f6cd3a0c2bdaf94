/*
 * Stores a scene's tweens in reusable slots, moves them forward each frame and writes the
 * resulting values. OnTweenPhase advances a tween's position, Evaluate turns that into a loop and
 * a progress, and then Apply writes the value or DriveSequence evaluates the children in turn.
 * Callbacks can kill or start tweens at nearly any point, and two rules cope with that. While the
 * busy count is above zero, released slots are parked and not reused, and after a callback the
 * code compares the record's generation with a saved one before touching it again.
 */
#include "platform/animation/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/ease.h"
#include "platform/animation/tween.h"
#include "platform/animation/tween_state.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

using Kind = TweenState::Kind;

// Float sums of frame times land a hair short of a whole duration; this counts them as there.
constexpr float kEndTolerance = 1e-5f;

// How a sequence is driven: forward or backward (a yoyo loop) with its callbacks, or silently
// back to its start (a rewind before its delay has run).
enum DriveMode : int { kDriveForward, kDriveBackward, kDriveSilent };

// Depends on the order of the enum: a kind that animates a transform must be declared before
// Value, or CaptureStart will skip it.
bool IsTransformKind(Kind k) { return k < Kind::Value; }

// The punch path: swings that alternate between the punch and its mirror (scaled by the
// elasticity), shrinking linearly, over vibrato x duration legs; always 0 at both ends.
float PunchCurve(float p, int vibrato, float elasticity, float duration) {
  // Vibrato 10 over 0.5 seconds gives 5 legs. With elasticity 1 their end points are 1, -0.75,
  // 0.5, -0.25 and 0. The minimum of 2 gives one way out and one back, and keeps legs - 1 from
  // being zero in the decay.
  const int legs = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  const float s = std::clamp(p, 0.f, 1.f) * static_cast<float>(legs);
  // At p = 1 the product equals legs, one past the last leg; the cap keeps k on the last leg with
  // local = 1, which yields exactly 0.
  const int k = std::min(static_cast<int>(s), legs - 1);
  const float local = s - static_cast<float>(k);
  auto peak = [&](int i) -> float {
    if (i < 0 || i >= legs - 1) return 0.f;
    const float decay = static_cast<float>(legs - 1 - i) / static_cast<float>(legs - 1);
    return (i % 2 == 0) ? decay : -elasticity * decay;
  };
  const float a = peak(k - 1);
  const float b = peak(k);
  // Smoothstep has zero slope at both ends, so the legs join without a kink. With 5 legs and p =
  // 0.3, s is 1.5, w is 0.5 and the result lies halfway between 1 and -0.75, at 0.125.
  const float w = local * local * (3.f - 2.f * local);
  return a + (b - a) * w;
}

}  // namespace

// Growing past the reserved 64 is fine: the vector holds pointers, so the records stay put and
// references to them survive a Create inside a callback.
TweenRunner::TweenRunner(Scene& scene) : scene(scene) {
  states.reserve(64);
  freeSlots.reserve(64);
  released.reserve(64);
}

TweenRunner::~TweenRunner() = default;

// One runner per scene, added on first use, so even a kill in a scene without tweens creates it.
TweenRunner& TweenRunner::Of(Scene& scene) {
  if (auto* runner = scene.GetModule<TweenRunner>()) return *runner;
  return scene.AddModule<TweenRunner>(scene);
}

// A slot alone does not identify a tween. After slot 3 is released its generation moves from 1 to
// 2, so the old id {3, 1} finds null even when the slot holds a new tween.
TweenState* TweenRunner::Find(TweenId id) const {
  if (!id.IsValid() || id.Index >= states.size()) return nullptr;
  TweenState* s = states[id.Index].get();
  return (s->Alive && s->Generation == id.Generation) ? s : nullptr;
}

TweenState& TweenRunner::Create() {
  TweenState* s = nullptr;
  if (!freeSlots.empty()) {
    // A reused slot gets neither index nor generation here, so Reset must leave both in place.
    s = states[freeSlots.back()].get();
    freeSlots.pop_back();
  } else {
    states.push_back(std::make_unique<TweenState>());
    s = states.back().get();
    s->Index = static_cast<std::uint32_t>(states.size() - 1);
  }
  s->Alive = true;
  ++activeCount;
  return *s;
}

Tween TweenRunner::HandleOf(const TweenState& state) {
  return Tween(this, TweenId{state.Index, state.Generation});
}

bool TweenRunner::TargetGone(const TweenState& s) const {
  // HasTarget tells a tween that was never bound, which lives on, from one whose target pointer
  // has since become null, which must stop.
  if (!s.HasTarget) return false;
  if (!s.Target) return true;
  // A destroy request stops callbacks at once; the tween stops with them.
  if (s.TargetComponent && s.TargetComponent->IsDestroyRequested()) return true;
  if (s.TargetObject && s.TargetObject->IsDestroyRequested()) return true;
  return false;
}

// Ends the tween at once for its handles but runs no callback. Clearing Alive first makes a second
// call for the same record do nothing.
void TweenRunner::Release(TweenState& s) {
  if (!s.Alive) return;
  s.Alive = false;
  // Generation 0 means no tween, so when the counter wraps it goes on at 1.
  if (++s.Generation == 0) s.Generation = 1;
  --activeCount;
  // A sequence owns its children: they go with it, and nested sequences pass this on to theirs.
  for (auto& entry : s.Entries)
    if (TweenState* child = Find(entry.Child)) Release(*child);
  // Somewhere up the stack a pass or callback may still be using this record, so its reset waits
  // for FlushReleased.
  if (busy > 0) {
    released.push_back(s.Index);
    return;
  }
  s.Reset();
  freeSlots.push_back(s.Index);
}

void TweenRunner::FlushReleased() {
  for (std::uint32_t index : released) {
    states[index]->Reset();
    freeSlots.push_back(index);
  }
  released.clear();
}

void TweenRunner::Invoke(std::function<void()>& callback) {
  if (!callback) return;
  // Recycling waits until no callback runs, so a callback that kills its own tween never
  // destroys the function it is running in.
  ++busy;
  callback();
  // Only the outermost level recycles; inside a frame pass the count is still above zero here.
  if (--busy == 0) FlushReleased();
}

// Runs once per tween, at its first evaluation past the delay. A start value that was set
// explicitly is kept, except for rotations, which always read the transform.
void TweenRunner::CaptureStart(TweenState& s) {
  if (s.TweenKind == Kind::Value) {
    if (!s.StartSet && s.Get) s.From = s.Get();
    return;
  }
  if (!IsTransformKind(s.TweenKind) || !s.TargetTransform) return;
  Transform& t = *s.TargetTransform;
  switch (s.TweenKind) {
    case Kind::Position:
      if (!s.StartSet) s.From = glm::vec4(t.Position(), 0.f);
      break;
    case Kind::LocalPosition:
    case Kind::PunchPosition:
      if (!s.StartSet) s.From = glm::vec4(t.LocalPosition(), 0.f);
      break;
    case Kind::LocalScale:
    case Kind::PunchScale:
      if (!s.StartSet) s.From = glm::vec4(t.LocalScale(), 0.f);
      break;
    case Kind::Rotation:
      s.RotationFrom = t.Rotation();
      break;
    case Kind::LocalRotation:
    case Kind::PunchRotation:
      s.RotationFrom = t.LocalRotation();
      break;
    default:
      break;
  }
}

void TweenRunner::Apply(TweenState& s, float p) {
  if (s.TweenKind == Kind::Delay || s.TweenKind == Kind::Sequence) return;
  // A custom curve takes precedence over the ease type. The result is not clamped: from 2 to 10,
  // an eased 0.25 gives 4 and 1.1 gives 10.8.
  const float e = s.Curve ? s.Curve(p) : EaseValue(s.EaseType, p);
  if (s.TweenKind == Kind::Value) {
    if (s.Set) s.Set(s.From + (s.To - s.From) * e);
    return;
  }
  if (!s.TargetTransform) return;
  Transform& t = *s.TargetTransform;
  const glm::vec3 from(s.From);
  const glm::vec3 to(s.To);
  // Axes outside the mask take the transform's present value, not the captured start, so something
  // else may move them meanwhile.
  auto masked = [&](glm::vec3 value, const glm::vec3& current) {
    for (int axis = 0; axis < 3; ++axis)
      if (!(s.AxisMask & (1 << axis))) value[axis] = current[axis];
    return value;
  };
  switch (s.TweenKind) {
    case Kind::Position:
      t.SetPosition(masked(from + (to - from) * e, t.Position()));
      break;
    case Kind::LocalPosition:
      t.SetLocalPosition(masked(from + (to - from) * e, t.LocalPosition()));
      break;
    case Kind::LocalScale:
      t.SetLocalScale(from + (to - from) * e);
      break;
    case Kind::Rotation:
      t.SetRotation(glm::slerp(s.RotationFrom, s.RotationTo, e));
      break;
    case Kind::LocalRotation:
      t.SetLocalRotation(glm::slerp(s.RotationFrom, s.RotationTo, e));
      break;
    case Kind::PunchPosition:
      // Here the goal is an offset scaled by the curve, and as the curve ends at 0 the start value
      // comes back.
      t.SetLocalPosition(from + to * PunchCurve(e, s.Vibrato, s.Elasticity, s.Duration));
      break;
    case Kind::PunchScale:
      t.SetLocalScale(from + to * PunchCurve(e, s.Vibrato, s.Elasticity, s.Duration));
      break;
    case Kind::PunchRotation:
      // Multiplying on the right applies the punch about the object's own axes as they stood at
      // the start.
      t.SetLocalRotation(s.RotationFrom *
                         EulerDegrees(to * PunchCurve(e, s.Vibrato, s.Elasticity, s.Duration)));
      break;
    default:
      break;
  }
}

// Maps a position, delay included, to a loop and a progress. With delay 1, duration 2 and 3 yoyo
// loops, position 4.5 gives t = 3.5, loop 1 and p = 0.75, which the backward loop turns into 0.25.
void TweenRunner::Evaluate(TweenState& s, float position) {
  const std::uint32_t generation = s.Generation;
  if (position < s.Delay) {
    // Before the delay: only a tween that already ran is put back to its start.
    if (!s.Started) return;
    if (s.TweenKind == Kind::Sequence)
      DriveSequence(s, 0.f, kDriveSilent);
    else
      Apply(s, 0.f);
    return;
  }
  if (!s.Started) {
    // A restart does not clear this, so a replay begins from the start value captured the first
    // time.
    s.Started = true;
    CaptureStart(s);
  }
  const float t = position - s.Delay;
  const float d = s.Duration;
  int loop = 0;
  float p = 1.f;
  if (d <= 0.f) {
    // A zero duration cannot be divided by; p stays 1 and the last loop is taken, so yoyo still
    // ends on the proper side.
    loop = s.Infinite() ? 0 : s.LoopCount() - 1;
  } else if (!s.Infinite() && t >= d * static_cast<float>(s.LoopCount()) - kEndTolerance) {
    // At the very end the division would name a loop too many: 3 loops of 2 seconds at t = 6 give
    // loop 3, but the last is 2.
    loop = s.LoopCount() - 1;
  } else {
    loop = static_cast<int>(std::floor(t / d));
    p = std::clamp((t - static_cast<float>(loop) * d) / d, 0.f, 1.f);
  }
  // Odd loops run backwards, so a yoyo tween with an even loop count finishes at its start value.
  const bool backward = s.Loop == LoopType::Yoyo && (loop & 1);
  if (backward) p = 1.f - p;

  if (s.TweenKind == Kind::Sequence) {
    // LoopIndex is -1 until a first loop has run. If one long step jumps over several loops, the
    // one that was running is finished, but those between are not played.
    if (loop != s.LoopIndex) {
      if (s.LoopIndex >= 0) {
        // Finish the loop that was running, so nothing at its end is skipped.
        const bool wasBackward = s.Loop == LoopType::Yoyo && (s.LoopIndex & 1);
        DriveSequence(s, wasBackward ? 0.f : d, wasBackward ? kDriveBackward : kDriveForward);
        if (s.Generation != generation) return;
      }
      for (auto& entry : s.Entries) entry.Fired = false;
      s.LoopIndex = loop;
    }
    DriveSequence(s, p * d, backward ? kDriveBackward : kDriveForward);
  } else {
    Apply(s, p);
  }
  // Not reached while the delay is running, and skipped if the tween was released during this
  // step.
  if (s.Generation == generation) Invoke(s.OnUpdateCallback);
}

// Brings the children and callbacks of a sequence to the given time within one loop. A callback
// may kill the sequence, hence the generation checks that leave the loop early.
void TweenRunner::DriveSequence(TweenState& seq, float time, int mode) {
  const std::uint32_t generation = seq.Generation;
  const bool laterFirst = time < seq.LastTime;  // going back: rewind the later tweens first
  seq.LastTime = time;
  const std::size_t count = seq.Entries.size();
  for (std::size_t k = 0; k < count; ++k) {
    // Take two moves of one object, at 0..1 and 1..2. On a rewind to 0 the second must go back
    // first, so that the first one's start value is written last and stays.
    TweenState::Entry& entry = seq.Entries[laterFirst ? count - 1 - k : k];
    if (!entry.Child.IsValid()) {
      if (mode == kDriveSilent || entry.Fired) continue;
      // Fires on passing the mark in either direction, and Fired limits it to once per loop.
      const bool reached = mode == kDriveForward ? time >= entry.Start : time <= entry.Start;
      if (!reached) continue;
      entry.Fired = true;
      Invoke(entry.Callback);
      if (seq.Generation != generation) return;
      continue;
    }
    TweenState* child = Find(entry.Child);
    if (!child) continue;
    if (TargetGone(*child)) {
      Release(*child);
      continue;
    }
    const float span = child->Span();
    float local = time - entry.Start;
    // A child whose time has not come must not be evaluated, or it would capture its start value
    // too early.
    if (local < 0.f && !child->Started) continue;
    local = std::clamp(local, 0.f, span);
    // A finished child stays clamped at its span and is not written again, which leaves the
    // property free for a later child. LastLocal begins at -1, so the first evaluation at 0 does
    // run.
    if (local == entry.LastLocal) continue;
    entry.LastLocal = local;
    Evaluate(*child, local);
    if (seq.Generation != generation) return;
    if (mode == kDriveForward && local >= span && !entry.Fired) {
      entry.Fired = true;
      // Looked up again because the child's own update callback may have killed it.
      if (TweenState* still = Find(entry.Child)) Invoke(still->OnCompleteCallback);
      if (seq.Generation != generation) return;
    }
  }
}

// Jumps to the exact end, so any overshoot of the last frame is dropped. Children are refused
// because their sequence drives them, and endless tweens have no end.
void TweenRunner::CompleteState(TweenState& s) {
  if (!s.Alive || s.Nested || s.Infinite()) return;
  const std::uint32_t generation = s.Generation;
  if (!s.Completed) {
    s.Position = s.Total();
    Evaluate(s, s.Position);
    if (s.Generation != generation) return;
    // Set before the callback, so a Complete call made from inside it does not run the callback a
    // second time.
    s.Completed = true;
    s.Playing = false;
    Invoke(s.OnCompleteCallback);
    if (s.Generation != generation) return;
  }
  if (s.AutoKill) Release(s);
}

void TweenRunner::KillState(TweenState& s, bool complete) {
  if (!s.Alive) return;
  const std::uint32_t generation = s.Generation;
  if (complete) CompleteState(s);
  // Completing may already have released the tween through auto-kill; the generation check avoids
  // releasing it twice. Endless tweens skip completion but are still released here.
  if (s.Alive && s.Generation == generation) Release(s);
}

void TweenRunner::RestartState(TweenState& s) {
  if (!s.Alive || s.Nested) return;
  s.Position = 0.f;
  s.Completed = false;
  s.Playing = true;
  s.LoopIndex = -1;
  for (auto& entry : s.Entries) entry.Fired = false;
  // Without a delay this writes the start value and runs OnUpdate at once; with one, a tween that
  // has run is put back silently.
  Evaluate(s, 0.f);
}

// Hands a tween over to a sequence, which from then on drives its time. It refuses stale, already
// nested or already started tweens and a sequence that has started; nothing is changed then.
bool TweenRunner::Adopt(TweenState& seq, TweenId childId, float at) {
  TweenState* child = Find(childId);
  if (!child || child == &seq || child->Nested || child->Started || seq.Started) return false;
  child->Nested = true;
  child->Playing = false;
  child->Position = 0.f;
  seq.Entries.push_back(TweenState::Entry{childId, at, -1.f, false, {}});
  seq.LastStart = at;
  // The sequence lasts until its latest child ends: at duration 1, a child at 0.5 spanning 1
  // extends it to 1.5, while one at 0.2 spanning 0.3 leaves it at 1.
  seq.Duration = std::max(seq.Duration, at + child->Span());
  return true;
}

void TweenRunner::OnTweenPhase() {
  Time& time = scene.GetTime();
  const float scaled = time.DeltaTime();
  const float real = time.UnscaledDeltaTime();
  ++busy;
  // Tweens started by callbacks during this pass wait for the next frame.
  const std::size_t count = states.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& s = *states[i];
    if (!s.Alive || s.Nested || !s.Playing) continue;
    if (TargetGone(s)) {
      Release(s);
      continue;
    }
    s.Position += s.RealTime ? real : scaled;
    // Only steps short of the end are evaluated here; the last one goes through CompleteState,
    // which also runs the completion callback.
    if (s.Infinite() || s.Position < s.Total() - kEndTolerance) {
      Evaluate(s, s.Position);
      continue;
    }
    CompleteState(s);
  }
  if (--busy == 0) FlushReleased();
}

int TweenRunner::Kill(const Lifetime& target, bool complete) {
  int n = 0;
  ++busy;
  // The size is read again on each turn, so a tween that a completion callback starts on the same
  // target in a new slot is killed too.
  for (std::size_t i = 0; i < states.size(); ++i) {
    TweenState& s = *states[i];
    if (!s.Alive || !s.HasTarget || s.Target.Raw() != &target) continue;
    KillState(s, complete && !s.Nested);
    ++n;
  }
  if (--busy == 0) FlushReleased();
  return n;
}

int TweenRunner::KillById(std::int64_t userId, bool complete) {
  int n = 0;
  ++busy;
  for (std::size_t i = 0; i < states.size(); ++i) {
    TweenState& s = *states[i];
    // The flag, not a special number, marks a tween with an id, so 0 works as an id.
    if (!s.Alive || !s.HasUserId || s.UserId != userId) continue;
    KillState(s, complete && !s.Nested);
    ++n;
  }
  if (--busy == 0) FlushReleased();
  return n;
}

// A completed tween kept with auto-kill off is passed over, so its callback does not run again and
// it is not counted.
int TweenRunner::Complete(const Lifetime& target) {
  int n = 0;
  ++busy;
  for (std::size_t i = 0; i < states.size(); ++i) {
    TweenState& s = *states[i];
    if (!s.Alive || s.Nested || s.Infinite() || s.Completed) continue;
    if (!s.HasTarget || s.Target.Raw() != &target) continue;
    CompleteState(s);
    ++n;
  }
  if (--busy == 0) FlushReleased();
  return n;
}

// Drops the tweens without completing them or running callbacks. Children released along with
// their sequence are skipped by the Alive test.
void TweenRunner::KillAll() {
  ++busy;
  for (auto& s : states)
    if (s->Alive) Release(*s);
  if (--busy == 0) FlushReleased();
}

}  // namespace sj
