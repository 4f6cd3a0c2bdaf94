// The base of every planner action (the enemies' hit, dodge, backflip, rest and keep-close):
// its cost, preconditions and effects over the agent's world state, a check against the live
// world at planning time, an execution area it must be in, and its per-frame step.
#pragma once

#include <glm/vec3.hpp>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/planner/action_result.h"
#include "platform/planner/world_state.h"

namespace sj {

class PlannerAgent;

// Rules:
// - Preconditions and effects are declared when the action is created (usually in OnCreated);
//   a precondition on a key the agent's world state lacks makes the action unusable, an effect
//   on such a key is ignored.
// - The agent calls, in order: ResetAction and CheckProceduralPrecondition at every planning;
//   then, once in its area, OnExecutionStart once, Execute every frame until it answers Break
//   or Complete, then OnExecutionEnd. A started action that is dropped (the agent disabled or
//   its plan aborted) still gets OnExecutionEnd.
// - The execution area is a target object (followed while it lives) or a fixed point. With a
//   finite range limit and no area (none set, or its object destroyed) the action cannot be
//   reached and its plan breaks.
class PlannerAction : public Component {
 public:
  float Cost = 1.f;
  float executionRangeLimit = std::numeric_limits<float>::infinity();

  void AddPrecondition(std::string_view key, bool value) { preconditions.Add(key, value); }
  void AddEffect(std::string_view key, bool value) { effects.Add(key, value); }
  void RemovePrecondition(StateKey key) { preconditions.Remove(key); }
  void RemoveEffect(StateKey key) { effects.Remove(key); }
  const WorldState& Preconditions() const { return preconditions; }
  const WorldState& Effects() const { return effects; }

  // The area follows this object's transform; null clears the area.
  void SetExecutionAreaTransform(Transform* area);
  void SetExecutionAreaPosition(const glm::vec3& position);
  void ClearExecutionArea();
  // The target transform, or null when there is none or it was destroyed.
  Transform* ExecutionAreaTransform() const;
  // Where the area is now, or nothing when there is none.
  std::optional<glm::vec3> ExecutionAreaPosition() const;
  bool HasFiniteRange() const {
    return executionRangeLimit < std::numeric_limits<float>::infinity();
  }

  // The transform whose distance to the area counts; the enemy actions answer the enemy's body.
  // Null means the body is gone, and the action cannot be in its area.
  virtual Transform* BodyTransform() { return &GetTransform(); }
  // Infinite range: always. Otherwise the body is closer to the area than the range limit.
  bool IsInExecutionArea();

  // Asked once per planning against the live world; may update the action (its area, a
  // destination). False leaves the action out of that plan.
  virtual bool CheckProceduralPrecondition(PlannerAgent& /*agent*/) { return true; }
  // Clears what one plan left in the action; called at every planning before the check above.
  virtual void ResetAction() {}
  virtual void OnExecutionStart() {}
  virtual ActionResult Execute(PlannerAgent& agent) = 0;
  virtual void OnExecutionEnd() {}

  // Time hooks: the agent stamps the scaled clock when execution starts.
  bool IsExecuting() const { return executing; }
  double ExecutionStartTime() const { return executionStartTime; }
  // Scaled seconds since execution started (0 when not executing).
  float ExecutionElapsed() const;
  // True once the action has run longer than `seconds`: the lock-time test most actions make.
  bool HasRunLongerThan(float seconds) const { return executing && ExecutionElapsed() > seconds; }

 private:
  friend class PlannerAgent;
  void BeginExecution();
  void EndExecution();

  WorldState preconditions;
  WorldState effects;
  Ref<SceneObject> areaObject;
  glm::vec3 areaPosition{0.f};
  bool hasAreaPosition = false;
  bool executing = false;
  double executionStartTime = 0.0;
};

}  // namespace sj
