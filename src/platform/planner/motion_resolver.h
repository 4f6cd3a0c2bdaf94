// How a planner agent gets its body to an action's execution area: the agent asks, every frame
// until it is there, and the owner of the body (an enemy brain) walks it. One per agent.
#pragma once

#include "platform/planner/action_result.h"

namespace sj {

class PlannerAction;

class MotionResolver {
 public:
  // Moves toward the action's area: Continue while on the way, Complete once arrived, Break to
  // give the plan up (the agent returns to planning).
  virtual ActionResult MoveAgentToActionArea(PlannerAction& nextAction) = 0;

 protected:
  ~MotionResolver() = default;
};

}  // namespace sj
