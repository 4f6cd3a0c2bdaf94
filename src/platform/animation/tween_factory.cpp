/*
 * Turns requests for moves, turns, punches, values, delays and sequences into records held by the
 * scene's TweenRunner, and returns handles to them. The free functions pick a kind and an axis
 * mask, or wrap a getter and setter, and pass these to TweenFactory, which creates the record,
 * fills in its goal and binds it to its target. Float, integer, vector and colour tweens share one
 * path because their wrappers carry the value in a vec4. Nothing is animated here: the runner
 * reads the start value and writes the steps later, so whatever a getter, setter or callback
 * captures must outlive the tween or end with its target.
 */
#include "platform/animation/tween_factory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/animation/sequence.h"
#include "platform/animation/tween.h"
#include "platform/animation/tween_runner.h"
#include "platform/animation/tween_state.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

using Kind = TweenState::Kind;

}  // namespace

// Shared creation steps behind the free functions below. Each helper finishes filling the record
// before the runner's next pass can step it.
struct TweenFactory {
  static TweenState& Make(TweenRunner& runner, Kind kind, float duration) {
    TweenState& s = runner.Create();
    s.TweenKind = kind;
    // A negative duration becomes 0, which the runner treats as a jump to the end value; it also
    // keeps later divisions by the duration on positive numbers.
    s.Duration = std::max(0.f, duration);
    return s;
  }

  // Bit 0 of the mask is x, bit 1 is y and bit 2 is z, so the default 7 drives all three. The
  // runner applies the mask to the two position kinds only; scale, rotation and punch tweens
  // ignore it.
  static Tween OnTransform(Transform& t, Kind kind, const glm::vec3& to, float duration,
                           std::uint8_t mask = 7) {
    TweenRunner& runner = TweenRunner::Of(t.Object().GetScene());
    TweenState& s = Make(runner, kind, duration);
    s.To = glm::vec4(to, 0.f);
    s.AxisMask = mask;
    s.TargetTransform = &t;
    Tween handle = runner.HandleOf(s);
    // Bound to the scene object, not the transform, which is why the Transform forms of KillTweens
    // and CompleteTweens look up the object.
    handle.SetTarget(&t.Object());
    return handle;
  }

  // A turn keeps its goal in RotationTo, so the vector goal is passed as zero and is not read for
  // these kinds.
  static Tween Rotation(Transform& t, Kind kind, const glm::quat& to, float duration) {
    Tween handle = OnTransform(t, kind, glm::vec3(0.f), duration);
    // The record was created just above, so its id is still current and Find returns it. The goal
    // is normalized because slerp expects unit quaternions.
    RunnerOf(t).Find(handle.Id())->RotationTo = glm::normalize(to);
    return handle;
  }

  // The punch vector is stored as the goal but used as an offset from the start value, so the
  // tween comes back to where it began.
  static Tween Punch(Transform& t, Kind kind, const glm::vec3& punch, float duration, int vibrato,
                     float elasticity) {
    Tween handle = OnTransform(t, kind, punch, duration);
    TweenState* s = RunnerOf(t).Find(handle.Id());
    // Zero is allowed: the punch curve still makes at least two legs, one out and one back.
    s->Vibrato = std::max(vibrato, 0);
    s->Elasticity = std::clamp(elasticity, 0.f, 1.f);
    return handle;
  }

  // Common path of the float, integer, vector and colour tweens. The getter is not called here but
  // when the tween first runs past its delay, so a change made to the value in between is picked
  // up.
  static Tween Value(Scene& scene, Lifetime* target, std::function<glm::vec4()> get,
                     std::function<void(const glm::vec4&)> set, const glm::vec4& to,
                     float duration) {
    TweenRunner& runner = TweenRunner::Of(scene);
    TweenState& s = Make(runner, Kind::Value, duration);
    s.Get = std::move(get);
    s.Set = std::move(set);
    s.To = to;
    Tween handle = runner.HandleOf(s);
    // Without a target the tween is unbound: no object's destruction stops it, and the captures of
    // its getter and setter have to stay valid until it completes or is killed.
    if (target) handle.SetTarget(target);
    return handle;
  }

  // A delayed call is a tween that animates nothing and whose waiting time is its duration. Even
  // with 0 seconds the callback does not run inside this call; it waits for the runner to complete
  // the tween.
  static Tween Delay(Scene& scene, Lifetime* target, float seconds,
                     std::function<void()> callback) {
    TweenRunner& runner = TweenRunner::Of(scene);
    TweenState& s = Make(runner, Kind::Delay, seconds);
    // Since the callback is the completion callback, a plain kill drops it, while a kill with
    // complete, or CompleteTweens, runs it early.
    s.OnCompleteCallback = std::move(callback);
    Tween handle = runner.HandleOf(s);
    if (target) handle.SetTarget(target);
    return handle;
  }

  // A sequence starts with duration 0 and grows as children are adopted.
  static Sequence MakeSequence(Scene& scene, Lifetime* target) {
    TweenRunner& runner = TweenRunner::Of(scene);
    TweenState& s = Make(runner, Kind::Sequence, 0.f);
    // Built by hand because the runner's HandleOf returns a plain Tween, not a Sequence.
    Sequence handle(&runner, TweenId{s.Index, s.Generation});
    if (target) handle.SetTarget(target);
    return handle;
  }

  static TweenRunner& RunnerOf(Transform& t) { return TweenRunner::Of(t.Object().GetScene()); }
};

namespace {

// The returned lambda is never an empty function, so the runner's own null test cannot notice an
// empty getter. It is tested here instead and reads as 0.
std::function<glm::vec4()> WrapFloat(FloatGetter get) {
  return [get = std::move(get)] { return glm::vec4(get ? get() : 0.f, 0.f, 0.f, 0.f); };
}
std::function<void(const glm::vec4&)> WrapFloat(FloatSetter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    if (set) set(v.x);
  };
}
// The integer travels as a float, which is exact up to 16777216; larger values may lose their last
// digits.
std::function<glm::vec4()> WrapInt(IntGetter get) {
  return [get = std::move(get)] {
    return glm::vec4(get ? static_cast<float>(get()) : 0.f, 0.f, 0.f, 0.f);
  };
}
std::function<void(const glm::vec4&)> WrapInt(IntSetter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    // Rounds instead of truncating, so 9.7 gives 10. In the default rounding mode halves go to the
    // even neighbour: 2.5 gives 2 and 3.5 gives 4.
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
// A colour already fills the vec4, so it passes through with no packing.
std::function<glm::vec4()> WrapColor(ColorGetter get) {
  return [get = std::move(get)] { return get ? get() : glm::vec4(0.f); };
}
std::function<void(const glm::vec4&)> WrapColor(ColorSetter set) {
  return [set = std::move(set)](const glm::vec4& v) {
    if (set) set(v);
  };
}

// Packs an end value the way WrapFloat and WrapInt pack the current one, in x, so the
// interpolation lines up.
glm::vec4 Scalar(float v) { return glm::vec4(v, 0.f, 0.f, 0.f); }

}  // namespace

Tween TweenMove(Transform& t, const glm::vec3& to, float d) {
  return TweenFactory::OnTransform(t, Kind::Position, to, d);
}
// Only x is driven; y and z are read back from the transform at each step. TweenMoveX to 5 and
// TweenMoveY to 3 can therefore run together on one transform and end at x 5, y 3.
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
// The one number becomes the goal of all three axes, so a non-uniform start scale ends uniform.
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
// Unbound form: KillTweens on an object does not find it, so keep the handle or set an id if it
// may have to stop early.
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
// A plain float tween. Nothing limits the value to 0..1, so a custom curve that returns more than
// 1 hands the setter an opacity past the goal.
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
// An unbound sequence; its children keep their own targets, and one whose target is gone is
// dropped while the rest plays on.
Sequence CreateSequence(Scene& scene) { return TweenFactory::MakeSequence(scene, nullptr); }

// Matches tweens bound to this very component by address. Tweens of its object's transform are
// bound to the scene object and are not included. Returns how many tweens matched.
int KillTweens(Component& target, bool complete) {
  return TweenRunner::Of(target.GetScene()).Kill(target, complete);
}
int KillTweens(SceneObject& target, bool complete) {
  return TweenRunner::Of(target.GetScene()).Kill(target, complete);
}
int KillTweens(Transform& target, bool complete) { return KillTweens(target.Object(), complete); }
// Returns how many tweens were brought to their end; endless ones, children of sequences and those
// already completed are skipped and not counted.
int CompleteTweens(Component& target) {
  return TweenRunner::Of(target.GetScene()).Complete(target);
}
int CompleteTweens(SceneObject& target) {
  return TweenRunner::Of(target.GetScene()).Complete(target);
}
int CompleteTweens(Transform& target) { return CompleteTweens(target.Object()); }

}  // namespace sj
