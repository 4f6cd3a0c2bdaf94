// The holder of a boxer's active-ragdoll references: the animated body, the puppet and its
// balance, the parts others aim at and the prop slots. Health, gloves, movement, cameras and
// the enemy brain reach the ragdoll only through it; the boxer's template fills it in.
#pragma once

#include "platform/animation/animator.h"
#include "platform/physics/ragdoll.h"

namespace sj {

class MovementController;

// Rules:
// - While the boxer stands on its pinned puppet, the puppet keeps its own speed caps (a pinned
//   part follows its bone, fast feet and fists included). Knocked down, getting up or dead, its
//   parts fly no faster than BLOW_MAX_PART_SPEED nor rise faster than BLOW_MAX_RISE_SPEED (a
//   puppet tuned lower keeps its own): a blow, a glove driven deep into a limb or two ragdolls
//   pressed into each other knock a boxer down and along the floor, never high or far out of
//   the arena. The caps are set before each physics step, for the next.
class RagdollBehaviour : public Component {
 public:
  static constexpr float BLOW_MAX_PART_SPEED = 5.f;   // m/s, any part in any direction
  static constexpr float BLOW_MAX_RISE_SPEED = 2.5f;  // m/s upward: at most 0.3 m of flight

  Ref<Animator> BodyAnimator;  // its transform is the body's root that moves
  Ref<::sj::MovementController> MovementController;
  Ref<PuppetController> RagdollController;
  // Parts of the puppet; they live and die with the boxer that holds this component.
  Transform* PelvisRigidbody = nullptr;  // where the boxer's body really is
  Transform* LeftUpperArm = nullptr;
  Transform* RightUpperArm = nullptr;
  Transform* Head = nullptr;
  Ref<::sj::BalanceBehaviour> BalanceBehaviour;
  Ref<PropSlot> LeftHandSlot;
  Ref<PropSlot> RightHandSlot;
  Ref<PropSlot> HeadSlot;

  // The animator's transform as it was when this component was created (null without one).
  Transform* TransformToMove() const { return transformToMove; }

  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  Transform* transformToMove = nullptr;
  // The puppet's own caps, for while the boxer stands.
  float standingPartSpeed = 0.f;
  float standingRiseSpeed = 0.f;
};

}  // namespace sj
