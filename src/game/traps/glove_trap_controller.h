// GloveTrapController: a punching trap of the scenery. Punch() (wired to a pressure button's
// Triggered) plays the trap's "Punch" state, first turning the trap toward the enemy the player
// would aim at when rotateTowards is on. Its delays run in real time, so a hit freeze does not
// stretch them.
#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class LevelPart;

class GloveTrapController : public Component {
 public:
  static constexpr float TURN_SECONDS = 0.2f;
  static constexpr float PUNCH_DELAY = 0.22f;    // real seconds from Punch() to the blow
  static constexpr float PUNCH_COOLDOWN = 0.6f;  // real seconds before it can turn again

  // Set on the component.
  Ref<Animator> punchBlockAnimator;
  Ref<SceneObject> animatedRoot;  // turned toward the victim
  bool rotateTowards = false;

  void Punch();
  bool IsPunching() const { return isPunching; }

  void OnFirstFrame() override;

 private:
  void PlayPunch();

  bool isPunching = false;
  Ref<LevelPart> levelPartBehaviour;
};

}  // namespace sj
