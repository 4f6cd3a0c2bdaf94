// KeepCloseToTargetAction: the enemy closes in on the player (the walk to its area does that) and
// then waits a moment. With no goal left to reach it is what an enemy does between blows.
#pragma once

#include "game/enemies/enemy_action.h"

namespace sj {

class KeepCloseToTargetAction : public EnemyAction {
 public:
  float actionLockDuration = 0.5f;

  const char* ActionName() const override { return "keep close"; }

  void OnCreated() override;
  bool CheckProceduralPrecondition(PlannerAgent& agent) override;
  void OnExecutionStart() override;
  ActionResult Execute(PlannerAgent& agent) override;

 private:
  double startTime = 0.0;
};

}  // namespace sj
