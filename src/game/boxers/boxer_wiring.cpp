#include "game/boxers/boxer_wiring.h"

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/perfect_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/camera/death_camera_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/physics/ragdoll.h"

namespace sj {
namespace {

// A piece not given leaves what the reference already holds.
template <class Reference, class Piece>
void LinkIfGiven(Reference& reference, Piece* piece) {
  if (piece) reference = piece;
}

void LinkRagdoll(RagdollBehaviour& ragdoll, const BoxerPieces& p) {
  LinkIfGiven(ragdoll.BodyAnimator, p.BodyAnimator);
  LinkIfGiven(ragdoll.MovementController, p.Controller);
  LinkIfGiven(ragdoll.RagdollController, p.Puppet);
  LinkIfGiven(ragdoll.PelvisRigidbody, p.Pelvis);
  LinkIfGiven(ragdoll.LeftUpperArm, p.LeftUpperArm);
  LinkIfGiven(ragdoll.RightUpperArm, p.RightUpperArm);
  LinkIfGiven(ragdoll.Head, p.Head);
  LinkIfGiven(ragdoll.BalanceBehaviour, p.Balance);
  LinkIfGiven(ragdoll.LeftHandSlot, p.LeftHandSlot);
  LinkIfGiven(ragdoll.RightHandSlot, p.RightHandSlot);
  LinkIfGiven(ragdoll.HeadSlot, p.HeadSlot);
}

void LinkGloves(GlovesController& gloves, const BoxerPieces& p) {
  if (!p.LeftArmTracker && !p.RightArmTracker) return;
  LinkIfGiven(gloves.Ragdoll, p.Ragdoll);
  LinkIfGiven(gloves.LeftArmTracker, p.LeftArmTracker);
  LinkIfGiven(gloves.RightArmTracker, p.RightArmTracker);
}

void LinkHealth(BoxerHealthBehaviour& health, const BoxerPieces& p) {
  LinkIfGiven(health.HealthBar, p.HealthBar);
  LinkIfGiven(health.RagdollBehaviour, p.Ragdoll);
  LinkIfGiven(health.MovementBehaviour, p.Movement);
}

void LinkHub(BoxerBehaviour& boxer, const BoxerPieces& p) {
  LinkIfGiven(boxer.MovementBehaviour, p.Movement);
  LinkIfGiven(boxer.BoxerHealthBehaviour, p.Health);
  LinkIfGiven(boxer.GlovesController, p.Gloves);
  LinkIfGiven(boxer.RagdollBehaviour, p.Ragdoll);
  LinkIfGiven(boxer.DeathCameraBehaviour, p.DeathCamera);
  LinkIfGiven(boxer.PerfectBehaviour, p.Perfect);
  LinkIfGiven(boxer.BoxerScalerBehaviour, p.Scaler);
}

}  // namespace

void LinkBoxer(const BoxerPieces& pieces) {
  if (pieces.Ragdoll) LinkRagdoll(*pieces.Ragdoll, pieces);
  if (pieces.Movement) LinkIfGiven(pieces.Movement->Ragdoll, pieces.Ragdoll);
  if (pieces.Gloves) LinkGloves(*pieces.Gloves, pieces);
  if (pieces.Health) LinkHealth(*pieces.Health, pieces);
  if (pieces.Boxer) LinkHub(*pieces.Boxer, pieces);
  if (pieces.Scaler) LinkIfGiven(pieces.Scaler->BoxerBehaviour, pieces.Boxer);
}

}  // namespace sj
