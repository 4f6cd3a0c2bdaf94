// CheckpointBehaviour: a trigger inside an arena part. When the player's body enters it, it
// lights up (particles on, its sprites recoloured), the phone gives the success vibration, the
// player chooses its next target, and shortly after the level pauses until the next touch.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

// Rules:
// - Only a collider on the "Player" layer activates it, and only once.
// - Reached, for target choice, means its ActivationParticles object is on (or, without one,
//   that it was activated).
// - The pause comes PAUSE_DELAY (game time) after the activation. The start screen opens and an
//   interstitial is asked for there once those exist; the player's next touch resumes.
class CheckpointBehaviour : public Component {
 public:
  static constexpr const char* PLAYER_LAYER = "Player";
  static constexpr float PAUSE_DELAY = 0.2f;

  // Set on the component. The sprites' skin setters join when skin setters exist.
  Ref<SceneObject> ActivationParticles;

  void OnTriggerContact(const TriggerEvent& trigger) override;

  bool IsActivated() const { return isActivated; }
  bool IsReached() const;

 private:
  void Activate();
  Routine PauseLevel();

  bool isActivated = false;
};

}  // namespace sj
