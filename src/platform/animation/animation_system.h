// The animation module: steps every enabled Animator of a scene once per frame in the
// animation phase, in the order they were enabled, with the frame's scaled time (real time for
// UseUnscaledTime). The app adds it at start-up; an enabled Animator adds it on first use.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/scene.h"

namespace sj {

class Animator;

class AnimationSystem : public SceneModule {
 public:
  explicit AnimationSystem(Scene& scene) : scene(scene) {}

  // The scene's system, added on first use. The app adds it at start-up, so that first use
  // never falls inside a frame phase.
  static AnimationSystem& Of(Scene& scene);

  void OnAnimationPhase() override;
  std::size_t AnimatorCount() const { return animators.size() - vacant; }

  // Animator side.
  void Register(Animator& animator);
  void Unregister(Animator& animator);

 private:
  void Compact();

  Scene& scene;
  std::vector<Animator*> animators;
  std::size_t vacant = 0;
  bool stepping = false;
};

}  // namespace sj
