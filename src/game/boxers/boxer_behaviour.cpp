/*
 * Ties one boxer's pieces together and to its arena part. Creation introduces the boxer to its
 * gloves and camera and listens for its death; Initialize then subscribes to the part, whose
 * events switch the gloves, stop the movement or destroy the boxer.
 */
#include "game/boxers/boxer_behaviour.h"

#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/camera/death_camera_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_part.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

// The first frame detaches the root itself, not this object from the root, so the answer is the
// same before and after.
SceneObject& BoxerBehaviour::BoxerRoot() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->Object() : Object();
}

void BoxerBehaviour::OnCreated() {
  // Members named like their types hide those types inside the class, hence the ::sj:: in front of
  // each type.
  if (::sj::GlovesController* gloves = GlovesController.Get()) gloves->SetBoxerBehaviour(this);
  ::sj::BoxerHealthBehaviour* health = BoxerHealthBehaviour.Get();
  // The camera is told before the health check below, so a boxer without health still introduces
  // itself, with a null event.
  if (::sj::DeathCameraBehaviour* camera = DeathCameraBehaviour.Get())
    camera->SetBoxerBehaviour(this, health ? &health->OnDied : nullptr);
  if (!health) return;
  diedSubscription = health->OnDied.SubscribeScoped([this] { HandleDied(); });
}

void BoxerBehaviour::OnFirstFrame() {
  Transform* parent = GetTransform().Parent();
  if (!parent) return;
  parent->SetParent(nullptr, true);
}

void BoxerBehaviour::Initialize(::sj::LevelPart* levelPart) {
  // Letting go first keeps a moved boxer from being destroyed with a part it has left, and with a
  // null part it ends up following none.
  UnsubscribeFromPart();
  levelPartBehaviour = levelPart;
  if (::sj::GlovesController* gloves = GlovesController.Get()) gloves->PrepareGloves();
  if (levelPart) {
    partStartSubscription = levelPart->OnPartStart.SubscribeScoped([this] { HandlePartStart(); });
    // Once the root has left the part, destroying the part no longer takes the boxer along, so
    // this handler has to do it.
    partDestroyedSubscription =
        levelPart->OnPartDestroyed.SubscribeScoped([this] { DestroyBoxer(); });
    partCompleteSubscription =
        levelPart->OnPartComplete.SubscribeScoped([this] { HandlePartComplete(); });
  }
  if (::sj::GlovesController* gloves = GlovesController.Get()) gloves->TurnOnGloves(false);
}

void BoxerBehaviour::HandlePartStart() {
  if (::sj::BoxerScalerBehaviour* scaler = BoxerScalerBehaviour.Get()) scaler->ApplyScale();
  if (::sj::GlovesController* gloves = GlovesController.Get()) gloves->TurnOnGloves(true);
}

void BoxerBehaviour::HandlePartComplete() {
  ::sj::MovementBehaviour* movement = MovementBehaviour.Get();
  if (!movement) return;
  movement->StopMoving();
  movement->DisableMovementController();
}

void BoxerBehaviour::HandleDied() {
  const ::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get();
  if (PropSlot* head = ragdoll ? ragdoll->HeadSlot.Get() : nullptr) head->Empty();
}

void BoxerBehaviour::DestroyBoxer() { GetScene().Destroy(BoxerRoot()); }

void BoxerBehaviour::UnsubscribeFromPart() {
  levelPartBehaviour.Reset();
  partStartSubscription.Reset();
  partDestroyedSubscription.Reset();
  partCompleteSubscription.Reset();
}

void BoxerBehaviour::OnDestroyed() {
  UnsubscribeFromPart();
  // Asking here rather than in DestroyBoxer covers a boxer whose root is destroyed by other code
  // too.
  if (::sj::GlovesController* gloves = GlovesController.Get()) gloves->DestroyGloves();
  diedSubscription.Reset();
}

}  // namespace sj
