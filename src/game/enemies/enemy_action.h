// EnemyAction: what the five enemy actions share on top of the planner's action base: the brain
// they serve, distances measured from the enemy's body, the game clock, and a short name for logs
// ("hit", "dodge") that the headless runs print as each action starts.
#pragma once

#include "game/enemies/enemy_behaviour.h"
#include "platform/core/ref.h"
#include "platform/planner/planner_action.h"

namespace sj {

class EnemyAction : public PlannerAction {
 public:
  // Set on the component.
  Ref<EnemyBehaviour> enemyBehaviour;

  virtual const char* ActionName() const = 0;

  Transform* BodyTransform() override {
    EnemyBehaviour* enemy = enemyBehaviour.Get();
    return enemy ? enemy->BodyTransform() : nullptr;
  }

 protected:
  // Scaled seconds since the game started: the clock every lock time is read from.
  double Now() const;
  EnemyBehaviour* Enemy() const { return enemyBehaviour.Get(); }
  // Declares the pair over one of the brain's world-state keys.
  void Require(BoxerStateName key, bool value) { AddPrecondition(BoxerStateKey(key), value); }
  void Cause(BoxerStateName key, bool value) { AddEffect(BoxerStateKey(key), value); }
  // True when the level is playing (always, without a level manager).
  bool IsLevelPlaying() const;
};

}  // namespace sj
