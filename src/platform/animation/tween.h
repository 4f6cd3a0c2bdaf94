// Value animations over time with an easing: moves, scales, punches, rotations, fades, colours,
// float and integer values, delayed calls and sequences. The TweenRunner module steps them in the
// tween phase of every frame; game code and screens start them with the Tween* functions below
// and keep the returned handle when they want to steer a tween later.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace sj {

// --- Eases ---------------------------------------------------------------------------------
// The standard curves; every one maps 0 to exactly 0 and 1 to exactly 1 (Back and Elastic
// overshoot in between).
// clang-format off
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased value of progress t (clamped to 0..1).
float EaseValue(Ease ease, float t);

// The ease a tween gets unless it is told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

enum class LoopType : std::uint8_t {
  Restart,  // every loop runs from the start again
  Yoyo,     // every other loop runs backwards
};

// Names one tween: a slot and its generation, so a handle to a finished tween is simply stale.
struct TweenId {
  std::uint32_t Index = 0;
  std::uint32_t Generation = 0;  // 0 = none
  bool IsValid() const { return Generation != 0; }
  bool operator==(const TweenId&) const = default;
};

class TweenRunner;
struct TweenState;  // the runner's record of one tween (tween.cpp)

// A handle to one tween. Copyable and cheap; every call on a stale handle (the tween finished,
// was killed or died with its target) does nothing and the queries answer "not active".
// Setters return the handle so they chain: TweenMove(t, to, 0.3f).SetEase(Ease::OutBack).
class Tween {
 public:
  Tween() = default;
  Tween(TweenRunner* runner, TweenId id) : runner(runner), id(id) {}

  TweenId Id() const { return id; }
  // True while the tween exists (playing, paused, or completed but kept by SetAutoKill(false)).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played, delay included, loops counted.
  float Elapsed() const;
  // Seconds of one loop, without the delay.
  float Duration() const;

  // --- Settings ----------------------------------------------------------------------------
  Tween& SetEase(Ease ease);
  // A custom curve from progress 0..1 to the eased value (an animation curve).
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops = -1 repeats forever; 0 or 1 plays once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Real time ignores the time scale (screens, freezes); scaled time is the default.
  Tween& SetRealTime(bool realTime = true);
  Tween& SetId(std::int64_t userId);
  // Binds the tween's life to a scene object or component: it stops (without completing) once
  // the target is destroyed, and KillTweens(target) finds it. Transform tweens are bound to
  // their object already.
  Tween& SetTarget(Lifetime* target);
  // With auto-kill off a completed tween stays, so it can be re-targeted and restarted.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnComplete(std::function<void()> callback);
  // Runs after every step that changed the animated value.
  Tween& OnUpdate(std::function<void()> callback);

  // --- Values (for tweens that animate a value) --------------------------------------------
  // A start value stops the tween from taking the current value when it starts.
  Tween& ChangeStartValue(const glm::vec4& value);
  Tween& ChangeStartValue(const glm::vec3& value) {
    return ChangeStartValue(glm::vec4(value, 0.f));
  }
  Tween& ChangeStartValue(float value) { return ChangeStartValue(glm::vec4(value, 0.f, 0.f, 0.f)); }
  Tween& ChangeEndValue(const glm::vec4& value);
  Tween& ChangeEndValue(const glm::vec3& value) { return ChangeEndValue(glm::vec4(value, 0.f)); }
  Tween& ChangeEndValue(float value) { return ChangeEndValue(glm::vec4(value, 0.f, 0.f, 0.f)); }
  // New start, end and duration in one go; then Restart() plays it again (a rolling counter).
  Tween& ChangeValues(float from, float to, float duration);
  Tween& ChangeValues(const glm::vec3& from, const glm::vec3& to, float duration);

  // --- Control -----------------------------------------------------------------------------
  Tween& Play();
  Tween& Pause();
  // Back to the start (the delay is played again) and playing.
  Tween& Restart();
  // Jumps to the end and runs OnComplete. Infinite loops cannot complete: nothing happens.
  void Complete();
  // Stops and forgets the tween; with complete it jumps to the end first.
  void Kill(bool complete = false);
  // Jumps to `seconds` (delay included) and applies the value there.
  Tween& Goto(float seconds);

 protected:
  // The live record, or null for a stale handle.
  TweenState* Lookup() const;

  TweenRunner* runner = nullptr;
  TweenId id;
};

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

// The engine module that owns and steps every tween of a scene (in the tween phase: after
// animation, before OnAfterFrame). Storage is pooled and recycled, so running tweens cost no
// allocation per frame; only starting one with callbacks may allocate. Callbacks may start,
// kill or restart any tween, their own included.
class TweenRunner : public SceneModule {
 public:
  explicit TweenRunner(Scene& scene);
  ~TweenRunner() override;

  // The scene's runner, added on first use. The app adds it at start-up, so that first use
  // never falls inside a frame phase.
  static TweenRunner& Of(Scene& scene);

  Scene& GetScene() const { return scene; }

  // Kills every tween bound to the target (SetTarget, or the object of a transform tween);
  // with complete they jump to their end first. Returns how many were killed.
  int Kill(const Lifetime& target, bool complete = false);
  int KillById(std::int64_t userId, bool complete = false);
  // Completes the target's tweens (infinite loops are left running); returns how many.
  int Complete(const Lifetime& target);
  void KillAll();
  // Tweens alive now (sequence members count).
  int ActiveCount() const { return activeCount; }

  void OnTweenPhase() override;

 private:
  friend class Tween;
  friend class Sequence;
  friend struct TweenFactory;

  TweenState* Find(TweenId id) const;
  TweenState& Create();
  Tween HandleOf(const TweenState& state);
  void KillState(TweenState& state, bool complete);
  void CompleteState(TweenState& state);
  void RestartState(TweenState& state);
  void Evaluate(TweenState& state, float position);
  void Apply(TweenState& state, float progress);
  void CaptureStart(TweenState& state);
  void DriveSequence(TweenState& sequence, float time, int mode);
  bool TargetGone(const TweenState& state) const;
  void Release(TweenState& state);
  void FlushReleased();
  void Invoke(std::function<void()>& callback);
  bool Adopt(TweenState& sequence, TweenId child, float at);

  Scene& scene;
  std::vector<std::unique_ptr<TweenState>> states;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> released;  // killed while a callback may still be running
  int busy = 0;                         // >0 while stepping or inside a callback
  int activeCount = 0;
};

// --- Starting tweens ---------------------------------------------------------------------------
// Transform tweens are bound to the transform's scene object; the start value is taken when the
// tween starts (after its delay), so a delayed or sequenced tween starts from where it is then.

Tween TweenMove(Transform& transform, const glm::vec3& to, float duration);
Tween TweenMoveX(Transform& transform, float to, float duration);
Tween TweenMoveY(Transform& transform, float to, float duration);
Tween TweenMoveZ(Transform& transform, float to, float duration);
Tween TweenMoveLocal(Transform& transform, const glm::vec3& to, float duration);
Tween TweenMoveLocalX(Transform& transform, float to, float duration);
Tween TweenMoveLocalY(Transform& transform, float to, float duration);
Tween TweenMoveLocalZ(Transform& transform, float to, float duration);
// Local scale.
Tween TweenScale(Transform& transform, const glm::vec3& to, float duration);
Tween TweenScale(Transform& transform, float uniform, float duration);
// Shortest-path turns to a world or local rotation.
Tween TweenRotate(Transform& transform, const glm::quat& to, float duration);
Tween TweenRotateLocal(Transform& transform, const glm::quat& to, float duration);

// Punches swing the local value out by `punch` and back, `vibrato` times per second of the
// duration with shrinking swings, and end exactly where they started. Elasticity 1 swings as far
// past the start as toward the punch; 0 only between the start and the punch.
Tween TweenPunchScale(Transform& transform, const glm::vec3& punch, float duration,
                      int vibrato = 10, float elasticity = 1.f);
Tween TweenPunchPosition(Transform& transform, const glm::vec3& punch, float duration,
                         int vibrato = 10, float elasticity = 1.f);
// Punch of the local rotation by Euler angles in degrees.
Tween TweenPunchRotation(Transform& transform, const glm::vec3& punchDegrees, float duration,
                         int vibrato = 10, float elasticity = 1.f);

// Values through a getter and a setter. The target (a component or scene object) owns the
// tween's life; the Scene& forms make unbound tweens.
using FloatGetter = std::function<float()>;
using FloatSetter = std::function<void(float)>;
using IntGetter = std::function<int()>;
using IntSetter = std::function<void(int)>;
using ColorGetter = std::function<glm::vec4()>;
using ColorSetter = std::function<void(const glm::vec4&)>;
using Vector3Getter = std::function<glm::vec3()>;
using Vector3Setter = std::function<void(const glm::vec3&)>;

Tween TweenFloat(Component& target, FloatGetter get, FloatSetter set, float to, float duration);
Tween TweenFloat(SceneObject& target, FloatGetter get, FloatSetter set, float to, float duration);
Tween TweenFloat(Scene& scene, FloatGetter get, FloatSetter set, float to, float duration);
// Integer values are rounded to the nearest whole number at every step (a rolling counter).
Tween TweenInt(Component& target, IntGetter get, IntSetter set, int to, float duration);
Tween TweenInt(SceneObject& target, IntGetter get, IntSetter set, int to, float duration);
Tween TweenInt(Scene& scene, IntGetter get, IntSetter set, int to, float duration);
Tween TweenVector3(Component& target, Vector3Getter get, Vector3Setter set, const glm::vec3& to,
                   float duration);
// RGBA colours, channel by channel.
Tween TweenColor(Component& target, ColorGetter get, ColorSetter set, const glm::vec4& to,
                 float duration);
Tween TweenColor(SceneObject& target, ColorGetter get, ColorSetter set, const glm::vec4& to,
                 float duration);
// Fades: an opacity (canvas group, image, text) through its getter and setter.
Tween TweenAlpha(Component& target, FloatGetter get, FloatSetter set, float to, float duration);
Tween TweenAlpha(SceneObject& target, FloatGetter get, FloatSetter set, float to, float duration);

// Runs `callback` after `seconds`; bound to the owner, so it never calls into a destroyed one.
Tween DelayedCall(Component& owner, float seconds, std::function<void()> callback);
Tween DelayedCall(Scene& scene, float seconds, std::function<void()> callback);

Sequence CreateSequence(Component& owner);
Sequence CreateSequence(SceneObject& owner);
Sequence CreateSequence(Scene& scene);

// Kill or complete every tween bound to the target; a Transform stands for its scene object.
int KillTweens(Component& target, bool complete = false);
int KillTweens(SceneObject& target, bool complete = false);
int KillTweens(Transform& target, bool complete = false);
int CompleteTweens(Component& target);
int CompleteTweens(SceneObject& target);
int CompleteTweens(Transform& target);

}  // namespace sj
