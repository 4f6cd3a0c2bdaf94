// LinkBoxer: sets the references a boxer's components hold of each other, so the game's boxer
// templates and the test boxers are linked alike; callers make the components, in their order.
#pragma once

namespace sj {

class Animator;
class ArmTracker;
class BalanceBehaviour;
class BoxerBehaviour;
class BoxerHealthBehaviour;
class BoxerScalerBehaviour;
class DeathCameraBehaviour;
class GlovesController;
class HealthBarBehaviour;
class MovementBehaviour;
class MovementController;
class PerfectBehaviour;
class PropSlot;
class PuppetController;
class RagdollBehaviour;
class Transform;

// A boxer's pieces; any may be left null.
// Rules:
// - A reference is set only when both its holder and its piece are given; the others keep what
//   they hold, so a body linked when built keeps its links when the hub is linked later.
// - The gloves reach the body (ragdoll and arm trackers) only when an arm tracker is given:
//   gloves without arms never fly, so they hear neither punch events nor get-ups.
// - Nothing here adds a component or runs a callback: link inside the creation batch, before
//   OnCreated reads the references.
struct BoxerPieces {
  // On the hub.
  BoxerBehaviour* Boxer = nullptr;
  MovementBehaviour* Movement = nullptr;
  BoxerHealthBehaviour* Health = nullptr;
  HealthBarBehaviour* HealthBar = nullptr;
  GlovesController* Gloves = nullptr;
  RagdollBehaviour* Ragdoll = nullptr;
  DeathCameraBehaviour* DeathCamera = nullptr;
  PerfectBehaviour* Perfect = nullptr;
  BoxerScalerBehaviour* Scaler = nullptr;
  ArmTracker* LeftArmTracker = nullptr;
  ArmTracker* RightArmTracker = nullptr;

  // The body, as the ragdoll holder names it.
  Animator* BodyAnimator = nullptr;
  MovementController* Controller = nullptr;
  PuppetController* Puppet = nullptr;
  BalanceBehaviour* Balance = nullptr;
  Transform* Pelvis = nullptr;
  Transform* Head = nullptr;
  Transform* LeftUpperArm = nullptr;
  Transform* RightUpperArm = nullptr;
  PropSlot* LeftHandSlot = nullptr;
  PropSlot* RightHandSlot = nullptr;
  PropSlot* HeadSlot = nullptr;
};

void LinkBoxer(const BoxerPieces& pieces);

}  // namespace sj
