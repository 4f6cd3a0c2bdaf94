/*
 * Implements the tween handle, which reaches its state through a runner and an id. Methods find
 * that state first; when it is gone, setters and commands do nothing and queries give false or 0.
 * Settings are written straight into the state, while restarting, completing, killing and
 * evaluating are passed to the runner.
 */
#include "platform/animation/tween.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/animation/ease.h"
#include "platform/animation/tween_runner.h"
#include "platform/animation/tween_state.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sj {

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

// Callers use the pointer within one call and don't keep it, so a later call notices when the
// runner no longer finds the id.
TweenState* Tween::Lookup() const { return runner ? runner->Find(id) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->EaseType = ease;
  // Drops a custom curve set earlier, so the named ease is the only one left; the overload below
  // leaves EaseType as it is.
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
  // Any negative count is stored as -1, and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays 3.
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
  // Any integer can be an id, 0 included, so a separate flag tells whether one was set.
  s->HasUserId = true;
  return *this;
}
Tween& Tween::SetTarget(Lifetime* target) {
  TweenState* s = Lookup();
  if (!s) return *this;
  s->Target = Ref<Lifetime>(target);
  // Passing null clears the flag, and the casts below then give null too. A target that is neither
  // a component nor a scene object also leaves both pointers null, but with the flag set.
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
  // Marks the start value as given by the caller; ChangeEndValue leaves this flag alone.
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
  // A single float travels in x of the vec4 with the rest zero; the vec3 overload fills x, y and z
  // the same way.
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
  // A completed tween ignores Play, so its Playing flag stays as it was.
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
  // Lookup returns a state only through a runner, so the pointer needs no test of its own here.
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
  // A nested tween belongs to a sequence's timeline, so it can't be moved on its own.
  if (s->Nested) return *this;
  // The limit is Total(), not Duration. With a total of 2, Goto(5) stores 2 and Goto(-1) stores 0,
  // and the runner evaluates at that same stored position.
  s->Position = std::clamp(seconds, 0.f, s->Total());
  runner->Evaluate(*s, s->Position);
  return *this;
}

}  // namespace sj
