// The base of every manager: one registered component per type and scene, reached from anywhere
// through Instance(scene). EmbeddedSingletonComponent is the registration record itself, for the
// few types that register without deriving from the base.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace sj {

// Rules of the registration record (what would be static per type lives per scene):
// - Making a record for a component registers it when no live component of T is registered in
//   its scene, and moves its object to the scene root so no parent can take it down.
// - A record made for another component while a live one is registered destroys that other
//   component's object: the registered one stays the only one.
// - A record made again for the registered component changes nothing.
// There is one scene per run, so "survive scene loads" needs no marking here.
template <class T>
class EmbeddedSingletonComponent {
 public:
  explicit EmbeddedSingletonComponent(T& component) : scene(&component.GetScene()) {
    Ref<T>& registered = Slot(*scene);
    T* current = registered.Get();
    if (!current) {
      registered = Ref<T>(&component);
      component.GetTransform().SetParent(nullptr);
      return;
    }
    if (current != &component) scene->Destroy(component.Object());
  }

  // The registered component of T in the record's scene; null once it is destroyed.
  T* Instance() const { return Registered(*scene); }
  // The registered component of T in the scene; null when none was registered or it is gone.
  static T* Registered(Scene& scene) { return Slot(scene).Get(); }

 private:
  struct Registration {
    Ref<T> component;
  };
  static Ref<T>& Slot(Scene& scene) { return scene.PerScene<Registration>().component; }

  Scene* scene;
};

// Rules of the base (per type T and per scene):
// - Instance finds the first active component of T the first time it is asked and registers it;
//   once a record exists it is never cleared, so Instance keeps giving the first registered
//   component, and null once that one is destroyed.
// - A component of T registers itself when created unless a record exists already; a second one
//   created later is neither registered nor destroyed, and Instance ignores it.
// - Once any component of T is destroyed or hears quit, Instance stops searching.
// Derived types that override OnCreated, OnDestroyed or OnQuit call the base first.
template <class T>
class SingletonComponent : public Component {
 public:
  // The scene's component of T, or null (none found, shutting down, or destroyed).
  static T* Instance(Scene& scene) {
    State& state = StateOf(scene);
    if (!state.record && !state.shuttingDown) Init(scene, state);
    return state.record ? state.record->Instance() : nullptr;
  }

  void OnCreated() override {
    State& state = StateOf(GetScene());
    if (state.record) return;
    state.record.emplace(static_cast<T&>(*this));
  }
  void OnDestroyed() override { StateOf(GetScene()).shuttingDown = true; }
  void OnQuit() override { StateOf(GetScene()).shuttingDown = true; }

 private:
  struct State {
    std::optional<EmbeddedSingletonComponent<T>> record;
    bool shuttingDown = false;
  };
  static State& StateOf(Scene& scene) { return scene.PerScene<State>(); }

  static void Init(Scene& scene, State& state) {
    if (T* found = scene.FindFirstActive<T>()) state.record.emplace(*found);
  }
};

}  // namespace sj
