/*
 * Forwards a component's requests to its object and, through it, to the scene's services. The
 * object pointer starts null and is used untested, so these calls need a component that is already
 * attached.
 */
#include "platform/core/component.h"

#include "platform/core/scene.h"

namespace sj {

Transform& Component::GetTransform() const { return object->GetTransform(); }
Scene& Component::GetScene() const { return object->GetScene(); }
const std::string& Component::Name() const { return object->Name(); }
Time& Component::GetTime() const { return GetScene().GetTime(); }
Random& Component::GetRandom() const { return GetScene().GetRandom(); }
Log& Component::GetLog() const { return GetScene().GetLog(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  // Set before the refresh, so that the scene sees the new value when it looks at the component.
  enabled = value;
  GetScene().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Allowed from OnCreated on, as long as the component could run.
  if (!enabled || destroyRequested || !object->ActiveInHierarchy()) {
    GetLog().Warning(Concat("Routine not started: ", Name(), " is inactive"));
    return {};
  }
  return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  GetScene().Routines().Stop(handle);
  // Cleared so that the caller's variable no longer refers to the stopped routine.
  handle = {};
}

void Component::StopAllRoutines() { GetScene().Routines().StopAll(this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return GetScene().Routines().IsRunning(handle);
}

}  // namespace sj
