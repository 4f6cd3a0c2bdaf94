// BoxerBehaviour: the hub of one boxer, player or enemy alike. It knows the boxer's movement,
// health, gloves, ragdoll, death camera, perfect meter and optional scaler, binds the boxer to
// its arena part and follows the part's start, completion and destruction. The player
// controller and the enemy brain initialise it; gloves, cameras and the arena part reach the
// boxer's pieces through it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class BoxerHealthBehaviour;
class BoxerScalerBehaviour;
class DeathCameraBehaviour;
class GlovesController;
class LevelPart;
class MovementBehaviour;
class PerfectBehaviour;
class RagdollBehaviour;

// Rules:
// - Its object is a child of the boxer root; destroying the boxer destroys that root. On its
//   first frame the root leaves its parent (keeping its world placement), so the boxer no longer
//   moves with the arena part it was placed in.
// - When created it tells the gloves and then the death camera who their boxer is, and hears its
//   health's death (the head prop falls off).
// - Initialize(part): prepares the gloves, follows the part's start (scale, gloves on),
//   destruction (the boxer goes too) and completion (movement stops for good), hides the gloves.
// - When destroyed it lets go of the part and the death, and destroys its gloves.
class BoxerBehaviour : public Component {
 public:
  // Set on the template. The scaler may be empty.
  Ref<::sj::MovementBehaviour> MovementBehaviour;
  Ref<::sj::BoxerHealthBehaviour> BoxerHealthBehaviour;
  Ref<::sj::GlovesController> GlovesController;
  Ref<::sj::RagdollBehaviour> RagdollBehaviour;
  Ref<::sj::DeathCameraBehaviour> DeathCameraBehaviour;
  Ref<::sj::PerfectBehaviour> PerfectBehaviour;
  Ref<::sj::BoxerScalerBehaviour> BoxerScalerBehaviour;
  // Whether this enemy may strike the player: the player sets it on the enemy it aims at, and
  // the enemy brain reads it before hitting.
  bool CanHitPlayer = false;

  // Binds the boxer to its arena part (a second call moves it to the new part).
  void Initialize(::sj::LevelPart* levelPart);
  // Destroys the boxer root with everything under it.
  void DestroyBoxer();
  // The arena part given to Initialize, or null.
  ::sj::LevelPart* LevelPart() const { return levelPartBehaviour.Get(); }
  // The parent of this component's object (this object itself when it has none).
  SceneObject& BoxerRoot() const;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void HandlePartStart();
  void HandlePartComplete();
  void HandleDied();
  void UnsubscribeFromPart();

  Ref<::sj::LevelPart> levelPartBehaviour;
  Subscription partStartSubscription;
  Subscription partDestroyedSubscription;
  Subscription partCompleteSubscription;
  Subscription diedSubscription;
};

}  // namespace sj
