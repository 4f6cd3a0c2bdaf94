// BackflipGoapAction: after a hit the enemy may flip back out of reach; it also counts as a rest.
// Never twice within TimeBetweenBackflips.
#pragma once

#include "game/enemies/enemy_action.h"

namespace sj {

class BackflipGoapAction : public EnemyAction {
 public:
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
