// HitGoapAction: the enemy throws one glove at the player's head, left or right picked at random
// (the other tried in the same frame when the first cannot fly), then holds still for its lock
// time. Only a visible enemy that may hit the player (its boxer's CanHitPlayer) starts one.
#pragma once

#include <array>

#include "game/enemies/enemy_action.h"

namespace sj {

class Camera;

class HitGoapAction : public EnemyAction {
 public:
  float actionLockDuration = 0.5f;

  const char* ActionName() const override { return "hit"; }
  // Whether the last start fired a glove.
  bool LastShotFired() const { return lastShotFired; }

  void OnCreated() override;
  bool CheckProceduralPrecondition(PlannerAgent& agent) override;
  void OnExecutionStart() override;
  ActionResult Execute(PlannerAgent& agent) override;

 private:
  bool IsBodyOnScreen() const;
  bool TryShot(bool left);

  Ref<Camera> mainCamera;
  double startTime = 0.0;
  bool lastShotFired = false;
};

}  // namespace sj
