#include "game/boxers/ragdoll_behaviour.h"

#include <algorithm>

namespace sj {

void RagdollBehaviour::OnCreated() {
  transformToMove = BodyAnimator ? &BodyAnimator->GetTransform() : nullptr;
  if (const PuppetController* puppet = RagdollController.Get()) {
    standingPartSpeed = puppet->MaxPartSpeed;
    standingRiseSpeed = puppet->MaxRiseSpeed;
  }
}

void RagdollBehaviour::OnPhysicsStep() {
  PuppetController* puppet = RagdollController.Get();
  if (!puppet) return;
  const ::sj::BalanceBehaviour* balance = BalanceBehaviour.Get();
  const bool standing = puppet->State() == PuppetState::Alive &&
                        (!balance || balance->State() == BalanceState::Standing);
  puppet->MaxPartSpeed =
      standing ? standingPartSpeed : std::min(standingPartSpeed, BLOW_MAX_PART_SPEED);
  puppet->MaxRiseSpeed =
      standing ? standingRiseSpeed : std::min(standingRiseSpeed, BLOW_MAX_RISE_SPEED);
}

}  // namespace sj
