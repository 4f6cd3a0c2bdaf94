// A unit of behaviour attached to a scene object. The scene calls the On... callbacks in its
// frame order, only while the component is enabled and its object is active in the hierarchy.
// Every game behaviour derives from Component.
#pragma once

#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/routine.h"

namespace sj {

class SceneObject;
class Scene;
class Transform;
class Time;
class Random;
class Log;
struct ContactEvent;
struct TriggerEvent;

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Object() const { return *object; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  const std::string& Name() const;
  Time& GetTime() const;
  Random& GetRandom() const;
  Log& GetLog() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool IsActiveAndEnabled() const { return live && !destroyRequested; }
  bool IsDestroyRequested() const { return destroyRequested; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Starts a routine owned by this component; refused (with a log line) while inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Callbacks, named after when the scene calls them.
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContact(const ContactEvent& /*contact*/) {}
  virtual void OnTriggerContact(const TriggerEvent& /*trigger*/) {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnQuit() {}

 private:
  friend class Scene;
  friend class SceneObject;
  friend class RoutineScheduler;

  SceneObject* object = nullptr;
  std::size_t sceneIndex = 0;    // slot in the scene's component list
  int routineCount = 0;
  bool enabled = true;
  bool created = false;          // OnCreated delivered
  bool live = false;             // OnEnabled delivered, OnDisabled not yet
  bool firstFrameQueued = false;
  bool firstFrameDone = false;
  bool destroyRequested = false;
  bool awaitingCreation = false;  // added inside a creation batch that has not ended
};

}  // namespace sj

#include "platform/scene_object.h"

namespace sj {
template <class T>
T* Component::GetComponent() const {
  return object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object->GetComponentInChildren<T>(includeInactive);
}
}  // namespace sj
