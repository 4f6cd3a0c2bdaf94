// RestGoapAction: a tired enemy (stamina below the rest mark) stands or wanders about for a while
// before it fights again. A reacted punch or an edge retreat cuts the rest short.
#pragma once

#include "game/enemies/enemy_action.h"
#include "game/utilities/generative.h"

namespace sj {

class RestGoapAction : public EnemyAction {
 public:
  FloatGenerative actionDuration = FloatGenerative::Fixed(2.f);
  FloatGenerative motionDuration = FloatGenerative::Fixed(0.5f);
  FloatGenerative standDuration = FloatGenerative::Fixed(0.5f);

  const char* ActionName() const override { return "rest"; }
  // The rest's length as drawn at its start.
  float Duration() const { return duration; }

  void OnCreated() override;
  void OnExecutionStart() override;
  ActionResult Execute(PlannerAgent& agent) override;

 private:
  float ScaledByWinRate(float seconds) const;
  void PickStandOrWander();

  float timer = 0.f;
  float duration = 0.f;
  double startTime = 0.0;
};

}  // namespace sj
