// A handle to one tween: its settings (ease, delay, loops, clock, target, callbacks), its start
// and end values, and play, pause, restart, complete, kill. The Tween* functions of
// tween_factory.h start tweens and hand one back; the TweenRunner steps them every frame.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sj {

class Lifetime;
class TweenRunner;
enum class Ease : std::uint8_t;
struct TweenState;  // the runner's record of one tween (tween_state.h)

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

}  // namespace sj
