// BackflipGoapAction: after a hit the enemy may flip back out of reach; it also counts as a rest.
// Never twice within TimeBetweenBackflips, and only with safe room (floor, no scenery, no other
// boxer) for BACKFLIP_ROOM behind it and BACKFLIP_SWING_ROOM in front, where the legs swing.
#pragma once

#include "game/enemies/enemy_action.h"

namespace sj {

class BackflipGoapAction : public EnemyAction {
 public:
  static constexpr float BACKFLIP_ROOM = 1.5f;        // m behind the feet
  static constexpr float BACKFLIP_SWING_ROOM = 0.75f;  // m in front of them

  float ActionDuration = 1.f;
  float TimeBetweenBackflips = 8.f;

  const char* ActionName() const override { return "backflip"; }

  void OnCreated() override;
  bool CheckProceduralPrecondition(PlannerAgent& agent) override;
  void OnExecutionStart() override;
  ActionResult Execute(PlannerAgent& agent) override;

 private:
  double actionStartTime = 0.0;
  double previousBackflipTime = 0.0;
};

}  // namespace sj
