#include "game/traps/punch_souce.h"

#include "platform/core/scene.h"

namespace sj {

// Measuring from where the block starts, so its first step does not report a leap from the
// origin.
void PunchSouce::OnCreated() { prevPosition = GetTransform().Position(); }

void PunchSouce::OnPhysicsStep() {
  const glm::vec3 position = GetTransform().Position();
  velocity = position - prevPosition;
  prevPosition = position;
  if (rechargeTimer > 0.f) {
    rechargeTimer -= GetTime().DeltaTime();
    return;
  }
  damage = baseDamage;
}

float PunchSouce::GetDamage(float maxHealth) {
  const float carried = damage;
  rechargeTimer = rechargeTime;
  damage = 0.f;
  return asMaxHealthMultiplier ? carried * maxHealth : carried;
}

}  // namespace sj
