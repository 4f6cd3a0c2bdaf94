// The tween module of a scene: owns every tween's record, steps them in the tween phase and
// kills or completes those of a target. Handles (Tween, Sequence) reach their records through
// it; game code mostly meets it through KillTweens and CompleteTweens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/scene.h"

namespace sj {

class Lifetime;
class Tween;
struct TweenId;
struct TweenState;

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

}  // namespace sj
