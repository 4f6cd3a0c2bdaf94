/*
 * Caches the animator's transform once, so BodyAnimator must be set before OnCreated.
 */
#include "game/boxers/ragdoll_behaviour.h"

namespace sj {

void RagdollBehaviour::OnCreated() {
  transformToMove = BodyAnimator ? &BodyAnimator->GetTransform() : nullptr;
}

}  // namespace sj
