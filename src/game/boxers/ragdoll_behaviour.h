// The holder of a boxer's active-ragdoll references: the animated body, the puppet and its
// balance, the parts others aim at and the prop slots. Health, gloves, movement, cameras and
// the enemy brain reach the ragdoll only through it; the boxer's template fills it in.
#pragma once

#include "platform/animation/animator.h"
#include "platform/physics/ragdoll.h"

namespace sj {

class MovementController;

class RagdollBehaviour : public Component {
 public:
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

 private:
  Transform* transformToMove = nullptr;
};

}  // namespace sj
