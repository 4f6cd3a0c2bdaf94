// A unit of behaviour attached to a scene object. The scene calls the On... callbacks in its
// frame order, only while the component is enabled and its object is active in the hierarchy.
// Every game behaviour derives from Component.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class SceneObject;
class Scene;
class Transform;
class Time;
class Random;
class Log;
struct ContactEvent;
struct TriggerEvent;

// The per-frame callbacks a component type overrides; the scene only walks those.
enum CallbackBits : std::uint8_t {
  kCallsFrame = 1,
  kCallsAfterFrame = 2,
  kCallsPhysicsStep = 4,
};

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

  // The flags the frame loops test sit first, beside the vtable pointer, so a frame touches
  // one cache line per component.
  bool live = false;              // OnEnabled delivered, OnDisabled not yet
  bool firstFrameDone = false;
  bool destroyRequested = false;
  bool enabled = true;
  bool created = false;           // OnCreated delivered
  bool firstFrameQueued = false;
  bool awaitingCreation = false;  // added inside a creation batch that has not ended
  std::uint8_t callbacks = 0;     // which per-frame callbacks the type overrides (CallbackBits)
  int routineCount = 0;
  SceneObject* object = nullptr;
  std::size_t sceneIndex = 0;             // slot in the scene's component list
  std::uint32_t listIndex[3] = {0, 0, 0};  // slots in the frame, after-frame and physics lists
};

// Which per-frame callbacks T overrides, known at compile time. An override the adding code
// cannot name (declared protected or private) counts as overriding, which is always safe.
template <class T>
constexpr std::uint8_t CallbackBitsOf() {
  std::uint8_t bits = 0;
  if constexpr (requires { &T::OnFrame; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) bits |= kCallsFrame;
  } else {
    bits |= kCallsFrame;
  }
  if constexpr (requires { &T::OnAfterFrame; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>)
      bits |= kCallsAfterFrame;
  } else {
    bits |= kCallsAfterFrame;
  }
  if constexpr (requires { &T::OnPhysicsStep; }) {
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
      bits |= kCallsPhysicsStep;
  } else {
    bits |= kCallsPhysicsStep;
  }
  return bits;
}

}  // namespace sj

#include "platform/core/scene_object.h"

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
