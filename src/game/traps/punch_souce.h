// PunchSouce: the punching block of a scenery trap as a punch source. It is armed with its
// damage every physics step unless recharging; a blow hands the damage over once and starts a
// recharge, so a block that strikes twice within rechargeTime hurts once. It may deal a share of
// the victim's maximum health instead of a fixed amount. Boxer health asks it for its damage.
#pragma once

#include <glm/vec3.hpp>

#include "game/boxers/punch_source.h"
#include "platform/core/component.h"

namespace sj {

class PunchSouce : public Component, public IPunchSource {
 public:
  // Set on the component.
  float baseDamage = 0.f;
  bool asMaxHealthMultiplier = false;  // baseDamage is a share of the victim's maximum health
  float rechargeTime = 0.6f;

  // The damage it carries now (0 while recharging).
  float Damage() const { return damage; }
  float RechargeTimeLeft() const { return rechargeTimer; }

  float GetDamage(float maxHealth) override;
  // The block's displacement during the last physics step.
  glm::vec3 GetTravelDirection() const override { return velocity; }
  // Its knock-back always lasts the longest.
  float GetTravelTime() const override { return 0.f; }
  Transform& GetTransform() const override { return Component::GetTransform(); }

  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  glm::vec3 velocity{0.f};
  glm::vec3 prevPosition{0.f};
  float rechargeTimer = 0.f;
  float damage = 0.f;
};

}  // namespace sj
