// What one frame of a planner action (or of the walk to its area) answers the agent.
// The numbers are fixed: tuning data and logs name them.
#pragma once

namespace sj {

enum class ActionResult {
  Continue = 0,  // still running; ask again next frame
  Break = 1,     // failed or given up: the plan is dropped and a new one is made
  Complete = 2,  // done: its effects apply and the plan moves on
};

const char* ActionResultName(ActionResult result);

}  // namespace sj
