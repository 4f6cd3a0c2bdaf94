// Scripted actions and a walking resolver for the planner tests: each action counts what the
// agent called on it and writes it to a shared journal, so a test can check the exact order.
#pragma once

#include <glm/geometric.hpp>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene.h"
#include "platform/planner/motion_resolver.h"
#include "platform/planner/planner_action.h"
#include "platform/planner/planner_agent.h"

namespace sj::test {

using Pairs = std::vector<std::pair<const char*, bool>>;

struct ScriptedAction : PlannerAction {
  std::string Label;
  std::vector<std::string>* Journal = nullptr;
  int FramesToRun = 1;  // Execute answers Ending on this frame of its run
  ActionResult Ending = ActionResult::Complete;
  bool Usable = true;
  bool NeedsArea = false;  // vetoes itself while it has no area, like an action aimed at a target
  int Checks = 0, Resets = 0, Starts = 0, Executes = 0, Ends = 0;

  bool CheckProceduralPrecondition(PlannerAgent& /*agent*/) override {
    ++Checks;
    return Usable && (!NeedsArea || ExecutionAreaPosition().has_value());
  }
  void ResetAction() override { ++Resets; }
  void OnExecutionStart() override {
    ++Starts;
    runFrames = 0;
    Note("start");
  }
  ActionResult Execute(PlannerAgent& /*agent*/) override {
    ++Executes;
    return ++runFrames >= FramesToRun ? Ending : ActionResult::Continue;
  }
  void OnExecutionEnd() override {
    ++Ends;
    Note("end");
  }

 private:
  void Note(const char* what) {
    if (Journal) Journal->push_back(Label + " " + what);
  }
  int runFrames = 0;
};

// Walks the body a fixed distance per frame toward the action's area; answers Complete once the
// action says it is there, or Answer when that is set to something other than Continue.
struct WalkingResolver : Component, MotionResolver {
  Transform* Body = nullptr;
  float Step = 1.f;
  ActionResult Answer = ActionResult::Continue;
  int Calls = 0;

  ActionResult MoveAgentToActionArea(PlannerAction& action) override {
    ++Calls;
    if (Answer != ActionResult::Continue) return Answer;
    const auto area = action.ExecutionAreaPosition();
    if (Body && area) {
      const glm::vec3 toArea = *area - Body->Position();
      const float distance = glm::length(toArea);
      Body->Translate(distance <= Step ? toArea : toArea * (Step / distance));
    }
    return action.IsInExecutionArea() ? ActionResult::Complete : ActionResult::Continue;
  }
};

}  // namespace sj::test
