/*
 * Plays a punch either at once or after turning the trap toward a target. The turning path sets a
 * flag, starts the rotation and schedules two calls, one for the blow and one that clears the
 * flag. Without turning, the flag is not used and each call restarts the request to play.
 */
#include "game/traps/glove_trap_controller.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/core/level_part.h"
#include "game/player/player_behaviour.h"
#include "platform/core/scene.h"
#include "platform/animation/tween_factory.h"

namespace sj {

void GloveTrapController::OnFirstFrame() {
  levelPartBehaviour = Ref<LevelPart>(GetComponentInParent<LevelPart>(true));
}

void GloveTrapController::PlayPunch() {
  if (Animator* animator = punchBlockAnimator.Get()) animator->Play("Punch");
}

void GloveTrapController::Punch() {
  LevelPart* part = levelPartBehaviour.Get();
  if (!rotateTowards || !part) {
    PlayPunch();
    return;
  }
  if (isPunching) return;
  isPunching = true;
  if (SceneObject* root = animatedRoot.Get()) {
    KillTweens(root->GetTransform());
    // Yaw only: the block swings level toward the target.
    const PlayerBehaviour* player = part->Player.Get();
    const glm::vec3 from = player ? player->BodyPosition() : part->GetTransform().Position();
    if (const Transform* target = part->GetClosestTarget(from)) {
      const glm::vec3 to = target->Position() - root->GetTransform().Position();
      // A target straight above or below gives no direction to face, so the present yaw is kept.
      // An offset of (1, 0, 0) gives 90 degrees.
      if (to.x != 0.f || to.z != 0.f) {
        const float yaw = glm::degrees(std::atan2(to.x, to.z));
        TweenRotate(root->GetTransform(), EulerDegrees({0.f, yaw, 0.f}), TURN_SECONDS);
      }
    }
  }
  // The 0.22 second delay slightly exceeds the 0.2 second turn, so keep the two constants in step.
  DelayedCall(*this, PUNCH_DELAY, [this] { PlayPunch(); }).SetRealTime();
  DelayedCall(*this, PUNCH_COOLDOWN, [this] { isPunching = false; }).SetRealTime();
}

}  // namespace sj
