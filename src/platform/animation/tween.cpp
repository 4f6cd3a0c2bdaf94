#include "platform/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

// --- Eases -------------------------------------------------------------------------------------

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Float sums of frame times land a hair short of a whole duration; this counts them as there.
constexpr float kEndTolerance = 1e-5f;

float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1.f / d1) return n1 * t * t;
  if (t < 2.f / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // NaN too
  if (t >= 1.f) return 1.f;
  constexpr float c1 = 1.70158f;
  constexpr float c2 = c1 * 1.525f;
  constexpr float c3 = c1 + 1.f;
  constexpr float c4 = 2.f * kPi / 3.f;
  constexpr float c5 = 2.f * kPi / 4.5f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.f - (1.f - t) * (1.f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.f - std::pow(1.f - t, 4.f);
    case Ease::InOutQuart:
      return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.f - std::pow(1.f - t, 5.f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 5.f) / 2.f;
    case Ease::InExpo:
      return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo:
      return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                      : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - std::pow(-2.f * t + 2.f, 2.f)) + 1.f) / 2.f;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    case Ease::InOutBack:
      return t < 0.5f
                 ? (std::pow(2.f * t, 2.f) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                 : (std::pow(2.f * t - 2.f, 2.f) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) + 2.f) / 2.f;
    case Ease::InElastic:
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c4);
    case Ease::OutElastic:
      return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f
                 : (std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c5)) / 2.f +
                       1.f;
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f
                      : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  return t;
}

// --- TweenState
// -------------------------------------------------------------------------------------

namespace {

enum class Kind : std::uint8_t {
  Position,
  LocalPosition,
  LocalScale,
  Rotation,
  LocalRotation,
  PunchPosition,
  PunchScale,
  PunchRotation,
  Value,
  Delay,
  Sequence,
};

// How a sequence is driven: forward or backward (a yoyo loop) with its callbacks, or silently
// back to its start (a rewind before its delay has run).
enum DriveMode : int { kDriveForward, kDriveBackward, kDriveSilent };

bool IsTransformKind(Kind k) { return k < Kind::Value; }

// The punch path: swings that alternate between the punch and its mirror (scaled by the
// elasticity), shrinking linearly, over vibrato x duration legs; always 0 at both ends.
float PunchCurve(float p, int vibrato, float elasticity, float duration) {
  const int legs = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  const float s = std::clamp(p, 0.f, 1.f) * static_cast<float>(legs);
  const int k = std::min(static_cast<int>(s), legs - 1);
  const float local = s - static_cast<float>(k);
  auto peak = [&](int i) -> float {
    if (i < 0 || i >= legs - 1) return 0.f;
    const float decay = static_cast<float>(legs - 1 - i) / static_cast<float>(legs - 1);
    return (i % 2 == 0) ? decay : -elasticity * decay;
  };
  const float a = peak(k - 1);
  const float b = peak(k);
  const float w = local * local * (3.f - 2.f * local);
  return a + (b - a) * w;
}

}  // namespace

struct TweenState {
  struct Entry {
    TweenId Child;  // invalid for a callback
    float Start = 0.f;
    float LastLocal = -1.f;
    bool Fired = false;  // callback run, or child's completion reported, in this loop
    std::function<void()> Callback;
  };

  std::uint32_t Index = 0;
  std::uint32_t Generation = 1;
  bool Alive = false;
  Kind TweenKind = Kind::Delay;
  std::uint8_t AxisMask = 7;
  bool Playing = true;
  bool Completed = false;
  bool Started = false;   // start value taken
  bool StartSet = false;  // start value given
  bool RealTime = false;
  bool AutoKill = true;
  bool Nested = false;
  bool HasTarget = false;
  bool HasUserId = false;
  LoopType Loop = LoopType::Restart;
  int Loops = 1;
  int LoopIndex = -1;  // the loop a sequence last drove
  Ease EaseType = kDefaultEase;
  int Vibrato = 10;
  float Elasticity = 1.f;
  float Delay = 0.f;
  float Duration = 0.f;
  float Position = 0.f;   // delay included
  float LastTime = 0.f;   // the sequence time last driven
  float LastStart = 0.f;  // where a Join goes
  std::int64_t UserId = 0;
  Ref<Lifetime> Target;
  const Component* TargetComponent = nullptr;
  const SceneObject* TargetObject = nullptr;
  Transform* TargetTransform = nullptr;
  glm::vec4 From{0.f};
  glm::vec4 To{0.f};
  glm::quat RotationFrom{1.f, 0.f, 0.f, 0.f};
  glm::quat RotationTo{1.f, 0.f, 0.f, 0.f};
  std::function<float(float)> Curve;
  std::function<glm::vec4()> Get;
  std::function<void(const glm::vec4&)> Set;
  std::function<void()> OnCompleteCallback;
  std::function<void()> OnUpdateCallback;
  std::vector<Entry> Entries;

  bool Infinite() const { return Loops < 0; }
  int LoopCount() const { return Loops < 0 ? 1 : std::max(Loops, 1); }
  // Seconds on a parent's timeline (an infinite loop plays once there).
  float Span() const { return Delay + Duration * static_cast<float>(LoopCount()); }
  float Total() const { return Infinite() ? std::numeric_limits<float>::infinity() : Span(); }

  // Back to a fresh slot; the entry list keeps its capacity for the next sequence.
  void Reset() {
    const std::uint32_t index = Index;
    const std::uint32_t generation = Generation;
    std::vector<Entry> keep = std::move(Entries);
    keep.clear();
    *this = TweenState{};
    Index = index;
    Generation = generation;
    Entries = std::move(keep);
  }
};

// --- Runner ------------------------------------------------------------------------------------

TweenRunner::TweenRunner(Scene& scene) : scene(scene) {
  states.reserve(64);
  freeSlots.reserve(64);
  released.reserve(64);
}

TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Of(Scene& scene) {
  if (auto* runner = scene.GetModule<TweenRunner>()) return *runner;
  return scene.AddModule<TweenRunner>(scene);
}

TweenState* TweenRunner::Find(TweenId id) const {
  if (!id.IsValid() || id.Index >= states.size()) return nullptr;
  TweenState* s = states[id.Index].get();
  return (s->Alive && s->Generation == id.Generation) ? s : nullptr;
}

TweenState& TweenRunner::Create() {
  TweenState* s = nullptr;
  if (!freeSlots.empty()) {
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
  if (!s.HasTarget) return false;
  if (!s.Target) return true;
  // A destroy request stops callbacks at once; the tween stops with them.
  if (s.TargetComponent && s.TargetComponent->IsDestroyRequested()) return true;
  if (s.TargetObject && s.TargetObject->IsDestroyRequested()) return true;
  return false;
}

void TweenRunner::Release(TweenState& s) {
  if (!s.Alive) return;
  s.Alive = false;
  if (++s.Generation == 0) s.Generation = 1;
  --activeCount;
  for (auto& entry : s.Entries)
    if (TweenState* child = Find(entry.Child)) Release(*child);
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
  if (--busy == 0) FlushReleased();
}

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
  const float e = s.Curve ? s.Curve(p) : EaseValue(s.EaseType, p);
  if (s.TweenKind == Kind::Value) {
    if (s.Set) s.Set(s.From + (s.To - s.From) * e);
    return;
  }
  if (!s.TargetTransform) return;
  Transform& t = *s.TargetTransform;
  const glm::vec3 from(s.From);
  const glm::vec3 to(s.To);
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
      t.SetLocalPosition(from + to * PunchCurve(e, s.Vibrato, s.Elasticity, s.Duration));
      break;
    case Kind::PunchScale:
      t.SetLocalScale(from + to * PunchCurve(e, s.Vibrato, s.Elasticity, s.Duration));
      break;
    case Kind::PunchRotation:
      t.SetLocalRotation(s.RotationFrom *
                         EulerDegrees(to * PunchCurve(e, s.Vibrato, s.Elasticity, s.Duration)));
      break;
    default:
      break;
  }
}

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
    s.Started = true;
    CaptureStart(s);
  }
  const float t = position - s.Delay;
  const float d = s.Duration;
  int loop = 0;
  float p = 1.f;
  if (d <= 0.f) {
    loop = s.Infinite() ? 0 : s.LoopCount() - 1;
  } else if (!s.Infinite() && t >= d * static_cast<float>(s.LoopCount()) - kEndTolerance) {
    loop = s.LoopCount() - 1;
  } else {
    loop = static_cast<int>(std::floor(t / d));
    p = std::clamp((t - static_cast<float>(loop) * d) / d, 0.f, 1.f);
  }
  const bool backward = s.Loop == LoopType::Yoyo && (loop & 1);
  if (backward) p = 1.f - p;

  if (s.TweenKind == Kind::Sequence) {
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
  if (s.Generation == generation) Invoke(s.OnUpdateCallback);
}

void TweenRunner::DriveSequence(TweenState& seq, float time, int mode) {
  const std::uint32_t generation = seq.Generation;
  const bool laterFirst = time < seq.LastTime;  // going back: rewind the later tweens first
  seq.LastTime = time;
  const std::size_t count = seq.Entries.size();
  for (std::size_t k = 0; k < count; ++k) {
    TweenState::Entry& entry = seq.Entries[laterFirst ? count - 1 - k : k];
    if (!entry.Child.IsValid()) {
      if (mode == kDriveSilent || entry.Fired) continue;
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
    if (local < 0.f && !child->Started) continue;
    local = std::clamp(local, 0.f, span);
    if (local == entry.LastLocal) continue;
    entry.LastLocal = local;
    Evaluate(*child, local);
    if (seq.Generation != generation) return;
    if (mode == kDriveForward && local >= span && !entry.Fired) {
      entry.Fired = true;
      if (TweenState* still = Find(entry.Child)) Invoke(still->OnCompleteCallback);
      if (seq.Generation != generation) return;
    }
  }
}

void TweenRunner::CompleteState(TweenState& s) {
  if (!s.Alive || s.Nested || s.Infinite()) return;
  const std::uint32_t generation = s.Generation;
  if (!s.Completed) {
    s.Position = s.Total();
    Evaluate(s, s.Position);
    if (s.Generation != generation) return;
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
  if (s.Alive && s.Generation == generation) Release(s);
}

void TweenRunner::RestartState(TweenState& s) {
  if (!s.Alive || s.Nested) return;
  s.Position = 0.f;
  s.Completed = false;
  s.Playing = true;
  s.LoopIndex = -1;
  for (auto& entry : s.Entries) entry.Fired = false;
  Evaluate(s, 0.f);
}

bool TweenRunner::Adopt(TweenState& seq, TweenId childId, float at) {
  TweenState* child = Find(childId);
  if (!child || child == &seq || child->Nested || child->Started || seq.Started) return false;
  child->Nested = true;
  child->Playing = false;
  child->Position = 0.f;
  seq.Entries.push_back(TweenState::Entry{childId, at, -1.f, false, {}});
  seq.LastStart = at;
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
    if (!s.Alive || !s.HasUserId || s.UserId != userId) continue;
    KillState(s, complete && !s.Nested);
    ++n;
  }
  if (--busy == 0) FlushReleased();
  return n;
}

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

void TweenRunner::KillAll() {
  ++busy;
  for (auto& s : states)
    if (s->Alive) Release(*s);
  if (--busy == 0) FlushReleased();
}

// --- Handles -----------------------------------------------------------------------------------

bool Tween::IsActive() const { return runner && runner->Find(id); }
bool Tween::IsPlaying() const {
  TweenState* s = Lookup();
  return s && s->Playing && !s->Completed;
}
bool Tween::IsComplete() const {
  TweenState* s = Lookup();
  return s && s->Completed;
}
float Tween::Elapsed() const {
  TweenState* s = Lookup();
  return s ? s->Position : 0.f;
}
float Tween::Duration() const {
  TweenState* s = Lookup();
  return s ? s->Duration : 0.f;
}

TweenState* Tween::Lookup() const { return runner ? runner->Find(id) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->EaseType = ease;
  s->Curve = nullptr;
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->Curve = std::move(curve);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->Delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->Loops = loops < 0 ? -1 : std::max(loops, 1);
  s->Loop = type;
  return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->RealTime = realTime;
  return *this;
}
Tween& Tween::SetId(std::int64_t userId) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->UserId = userId;
  s->HasUserId = true;
  return *this;
}
Tween& Tween::SetTarget(Lifetime* target) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->Target = Ref<Lifetime>(target);
  s->HasTarget = target != nullptr;
  s->TargetComponent = dynamic_cast<const Component*>(target);
  s->TargetObject = dynamic_cast<const SceneObject*>(target);
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->AutoKill = autoKill;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->OnCompleteCallback = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->OnUpdateCallback = std::move(callback);
  return *this;
}
Tween& Tween::ChangeStartValue(const glm::vec4& value) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->From = value;
  s->StartSet = true;
  return *this;
}
Tween& Tween::ChangeEndValue(const glm::vec4& value) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->To = value;
  return *this;
}
Tween& Tween::ChangeValues(float from, float to, float duration) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->From = glm::vec4(from, 0.f, 0.f, 0.f);
  s->To = glm::vec4(to, 0.f, 0.f, 0.f);
  s->StartSet = true;
  s->Duration = std::max(0.f, duration);
  return *this;
}
Tween& Tween::ChangeValues(const glm::vec3& from, const glm::vec3& to, float duration) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->From = glm::vec4(from, 0.f);
  s->To = glm::vec4(to, 0.f);
  s->StartSet = true;
  s->Duration = std::max(0.f, duration);
  return *this;
}
Tween& Tween::Play() {
  TweenState* s = Lookup();
  if (!s) return *this;
  if (!s->Completed) s->Playing = true;
  return *this;
}
Tween& Tween::Pause() {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->Playing = false;
  return *this;
}
Tween& Tween::Restart() {
  TweenState* s = Lookup();
  if (!s) return *this;
  runner->RestartState(*s);
  return *this;
}
void Tween::Complete() {
  if (TweenState* s = Lookup()) runner->CompleteState(*s);
}
void Tween::Kill(bool complete) {
  if (TweenState* s = Lookup()) runner->KillState(*s, complete);
}
Tween& Tween::Goto(float seconds) {
  TweenState* s = Lookup();
  if (!s) return *this;
  if (s->Nested) return *this;
  s->Position = std::clamp(seconds, 0.f, s->Total());
  runner->Evaluate(*s, s->Position);
  return *this;
}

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
  s->Duration = std::max(s->Duration, at);
  return *this;
}

// --- Starting tweens ---------------------------------------------------------------------------

struct TweenFactory {
  static TweenState& Make(TweenRunner& runner, Kind kind, float duration) {
    TweenState& s = runner.Create();
    s.TweenKind = kind;
    s.Duration = std::max(0.f, duration);
    return s;
  }

  static Tween OnTransform(Transform& t, Kind kind, const glm::vec3& to, float duration,
                           std::uint8_t mask = 7) {
    TweenRunner& runner = TweenRunner::Of(t.Object().GetScene());
    TweenState& s = Make(runner, kind, duration);
    s.To = glm::vec4(to, 0.f);
    s.AxisMask = mask;
    s.TargetTransform = &t;
    Tween handle = runner.HandleOf(s);
    handle.SetTarget(&t.Object());
    return handle;
  }

  static Tween Rotation(Transform& t, Kind kind, const glm::quat& to, float duration) {
    Tween handle = OnTransform(t, kind, glm::vec3(0.f), duration);
    RunnerOf(t).Find(handle.Id())->RotationTo = glm::normalize(to);
    return handle;
  }

  static Tween Punch(Transform& t, Kind kind, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity) {
    Tween handle = OnTransform(t, kind, punch, duration);
    TweenState* s = RunnerOf(t).Find(handle.Id());
    s->Vibrato = std::max(vibrato, 0);
    s->Elasticity = std::clamp(elasticity, 0.f, 1.f);
    return handle;
  }

  static Tween Value(Scene& scene, Lifetime* target, std::function<glm::vec4()> get,
                     std::function<void(const glm::vec4&)> set, const glm::vec4& to,
                     float duration) {
    TweenRunner& runner = TweenRunner::Of(scene);
    TweenState& s = Make(runner, Kind::Value, duration);
    s.Get = std::move(get);
    s.Set = std::move(set);
    s.To = to;
    Tween handle = runner.HandleOf(s);
    if (target) handle.SetTarget(target);
    return handle;
  }

  static Tween Delay(Scene& scene, Lifetime* target, float seconds,
                     std::function<void()> callback) {
    TweenRunner& runner = TweenRunner::Of(scene);
    TweenState& s = Make(runner, Kind::Delay, seconds);
    s.OnCompleteCallback = std::move(callback);
    Tween handle = runner.HandleOf(s);
    if (target) handle.SetTarget(target);
    return handle;
  }

  static Sequence MakeSequence(Scene& scene, Lifetime* target) {
    TweenRunner& runner = TweenRunner::Of(scene);
    TweenState& s = Make(runner, Kind::Sequence, 0.f);
    Sequence handle(&runner, TweenId{s.Index, s.Generation});
    if (target) handle.SetTarget(target);
    return handle;
  }

  static TweenRunner& RunnerOf(Transform& t) { return TweenRunner::Of(t.Object().GetScene()); }
};

namespace {

std::function<glm::vec4()> WrapFloat(FloatGetter get) {
  return [get = std::move(get)] { return glm::vec4(get ? get() : 0.f, 0.f, 0.f, 0.f); };
}
std::function<void(const glm::vec4&)> WrapFloat(FloatSetter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    if (set) set(v.x);
  };
}
std::function<glm::vec4()> WrapInt(IntGetter get) {
  return [get = std::move(get)] {
    return glm::vec4(get ? static_cast<float>(get()) : 0.f, 0.f, 0.f, 0.f);
  };
}
std::function<void(const glm::vec4&)> WrapInt(IntSetter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    if (set) set(static_cast<int>(std::nearbyint(v.x)));
  };
}
std::function<glm::vec4()> WrapVector3(Vector3Getter get) {
  return [get = std::move(get)] { return glm::vec4(get ? get() : glm::vec3(0.f), 0.f); };
}
std::function<void(const glm::vec4&)> WrapVector3(Vector3Setter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    if (set) set(glm::vec3(v));
  };
}
std::function<glm::vec4()> WrapColor(ColorGetter get) {
  return [get = std::move(get)] { return get ? get() : glm::vec4(0.f); };
}
std::function<void(const glm::vec4&)> WrapColor(ColorSetter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    if (set) set(v);
  };
}

glm::vec4 Scalar(float v) { return glm::vec4(v, 0.f, 0.f, 0.f); }

}  // namespace

Tween TweenMove(Transform& t, const glm::vec3& to, float d) {
  return TweenFactory::OnTransform(t, Kind::Position, to, d);
}
Tween TweenMoveX(Transform& t, float to, float d) {
  return TweenFactory::OnTransform(t, Kind::Position, glm::vec3(to, 0.f, 0.f), d, 1);
}
Tween TweenMoveY(Transform& t, float to, float d) {
  return TweenFactory::OnTransform(t, Kind::Position, glm::vec3(0.f, to, 0.f), d, 2);
}
Tween TweenMoveZ(Transform& t, float to, float d) {
  return TweenFactory::OnTransform(t, Kind::Position, glm::vec3(0.f, 0.f, to), d, 4);
}
Tween TweenMoveLocal(Transform& t, const glm::vec3& to, float d) {
  return TweenFactory::OnTransform(t, Kind::LocalPosition, to, d);
}
Tween TweenMoveLocalX(Transform& t, float to, float d) {
  return TweenFactory::OnTransform(t, Kind::LocalPosition, glm::vec3(to, 0.f, 0.f), d, 1);
}
Tween TweenMoveLocalY(Transform& t, float to, float d) {
  return TweenFactory::OnTransform(t, Kind::LocalPosition, glm::vec3(0.f, to, 0.f), d, 2);
}
Tween TweenMoveLocalZ(Transform& t, float to, float d) {
  return TweenFactory::OnTransform(t, Kind::LocalPosition, glm::vec3(0.f, 0.f, to), d, 4);
}
Tween TweenScale(Transform& t, const glm::vec3& to, float d) {
  return TweenFactory::OnTransform(t, Kind::LocalScale, to, d);
}
Tween TweenScale(Transform& t, float uniform, float d) {
  return TweenFactory::OnTransform(t, Kind::LocalScale, glm::vec3(uniform), d);
}
Tween TweenRotate(Transform& t, const glm::quat& to, float d) {
  return TweenFactory::Rotation(t, Kind::Rotation, to, d);
}
Tween TweenRotateLocal(Transform& t, const glm::quat& to, float d) {
  return TweenFactory::Rotation(t, Kind::LocalRotation, to, d);
}
Tween TweenPunchScale(Transform& t, const glm::vec3& punch, float d, int vibrato,
                      float elasticity) {
  return TweenFactory::Punch(t, Kind::PunchScale, punch, d, vibrato, elasticity);
}
Tween TweenPunchPosition(Transform& t, const glm::vec3& punch, float d, int vibrato,
                         float elasticity) {
  return TweenFactory::Punch(t, Kind::PunchPosition, punch, d, vibrato, elasticity);
}
Tween TweenPunchRotation(Transform& t, const glm::vec3& punchDegrees, float d, int vibrato,
                         float elasticity) {
  return TweenFactory::Punch(t, Kind::PunchRotation, punchDegrees, d, vibrato, elasticity);
}

Tween TweenFloat(Component& target, FloatGetter get, FloatSetter set, float to, float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapFloat(std::move(get)),
                             WrapFloat(std::move(set)), Scalar(to), d);
}
Tween TweenFloat(SceneObject& target, FloatGetter get, FloatSetter set, float to, float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapFloat(std::move(get)),
                             WrapFloat(std::move(set)), Scalar(to), d);
}
Tween TweenFloat(Scene& scene, FloatGetter get, FloatSetter set, float to, float d) {
  return TweenFactory::Value(scene, nullptr, WrapFloat(std::move(get)), WrapFloat(std::move(set)),
                             Scalar(to), d);
}
Tween TweenInt(Component& target, IntGetter get, IntSetter set, int to, float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapInt(std::move(get)),
                             WrapInt(std::move(set)), Scalar(static_cast<float>(to)), d);
}
Tween TweenInt(SceneObject& target, IntGetter get, IntSetter set, int to, float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapInt(std::move(get)),
                             WrapInt(std::move(set)), Scalar(static_cast<float>(to)), d);
}
Tween TweenInt(Scene& scene, IntGetter get, IntSetter set, int to, float d) {
  return TweenFactory::Value(scene, nullptr, WrapInt(std::move(get)), WrapInt(std::move(set)),
                             Scalar(static_cast<float>(to)), d);
}
Tween TweenVector3(Component& target, Vector3Getter get, Vector3Setter set, const glm::vec3& to,
                   float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapVector3(std::move(get)),
                             WrapVector3(std::move(set)), glm::vec4(to, 0.f), d);
}
Tween TweenColor(Component& target, ColorGetter get, ColorSetter set, const glm::vec4& to,
                 float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapColor(std::move(get)),
                             WrapColor(std::move(set)), to, d);
}
Tween TweenColor(SceneObject& target, ColorGetter get, ColorSetter set, const glm::vec4& to,
                 float d) {
  return TweenFactory::Value(target.GetScene(), &target, WrapColor(std::move(get)),
                             WrapColor(std::move(set)), to, d);
}
Tween TweenAlpha(Component& target, FloatGetter get, FloatSetter set, float to, float d) {
  return TweenFloat(target, std::move(get), std::move(set), to, d);
}
Tween TweenAlpha(SceneObject& target, FloatGetter get, FloatSetter set, float to, float d) {
  return TweenFloat(target, std::move(get), std::move(set), to, d);
}

Tween DelayedCall(Component& owner, float seconds, std::function<void()> callback) {
  return TweenFactory::Delay(owner.GetScene(), &owner, seconds, std::move(callback));
}
Tween DelayedCall(Scene& scene, float seconds, std::function<void()> callback) {
  return TweenFactory::Delay(scene, nullptr, seconds, std::move(callback));
}

Sequence CreateSequence(Component& owner) {
  return TweenFactory::MakeSequence(owner.GetScene(), &owner);
}
Sequence CreateSequence(SceneObject& owner) {
  return TweenFactory::MakeSequence(owner.GetScene(), &owner);
}
Sequence CreateSequence(Scene& scene) { return TweenFactory::MakeSequence(scene, nullptr); }

int KillTweens(Component& target, bool complete) {
  return TweenRunner::Of(target.GetScene()).Kill(target, complete);
}
int KillTweens(SceneObject& target, bool complete) {
  return TweenRunner::Of(target.GetScene()).Kill(target, complete);
}
int KillTweens(Transform& target, bool complete) { return KillTweens(target.Object(), complete); }
int CompleteTweens(Component& target) {
  return TweenRunner::Of(target.GetScene()).Complete(target);
}
int CompleteTweens(SceneObject& target) {
  return TweenRunner::Of(target.GetScene()).Complete(target);
}
int CompleteTweens(Transform& target) { return CompleteTweens(target.Object()); }

}  // namespace sj
