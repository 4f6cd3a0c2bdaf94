/*
 * Tracks where an action may run and how long it has been running. The area is either an object,
 * whose position is read anew at each query, or a fixed point; setting one kind drops the other.
 * The clock stamp counts only between BeginExecution and EndExecution.
 */
#include "platform/planner/planner_action.h"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sj {

const char* ActionResultName(ActionResult result) {
  switch (result) {
    case ActionResult::Continue:
      return "Continue";
    case ActionResult::Break:
      return "Break";
    case ActionResult::Complete:
      return "Complete";
  }
  return "?";
}

void PlannerAction::SetExecutionAreaTransform(Transform* area) {
  areaObject = area ? Ref<SceneObject>(&area->Object()) : Ref<SceneObject>();
  hasAreaPosition = false;
}

void PlannerAction::SetExecutionAreaPosition(const glm::vec3& position) {
  areaObject.Reset();
  areaPosition = position;
  hasAreaPosition = true;
}

void PlannerAction::ClearExecutionArea() {
  areaObject.Reset();
  hasAreaPosition = false;
}

Transform* PlannerAction::ExecutionAreaTransform() const {
  SceneObject* object = areaObject.Get();
  // An object already marked for destruction counts as no area, even while the reference still
  // finds it.
  return object && !object->IsDestroyRequested() ? &object->GetTransform() : nullptr;
}

std::optional<glm::vec3> PlannerAction::ExecutionAreaPosition() const {
  if (hasAreaPosition) return areaPosition;
  if (const Transform* area = ExecutionAreaTransform()) return area->Position();
  return std::nullopt;
}

bool PlannerAction::IsInExecutionArea() {
  if (!HasFiniteRange()) return true;
  const std::optional<glm::vec3> area = ExecutionAreaPosition();
  const Transform* body = BodyTransform();
  if (!area || !body) return false;
  // The comparison is strict: a body exactly 2 units away with a limit of 2 is still outside, and
  // a limit of 0 can't be met.
  return glm::distance(body->Position(), *area) < executionRangeLimit;
}

float PlannerAction::ExecutionElapsed() const {
  return executing ? static_cast<float>(GetTime().Now() - executionStartTime) : 0.f;
}

void PlannerAction::BeginExecution() {
  executing = true;
  executionStartTime = GetTime().Now();
}

void PlannerAction::EndExecution() { executing = false; }

}  // namespace sj
