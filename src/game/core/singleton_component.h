// The base of every manager: one registered component per type and scene, reached from anywhere
// through Instance(scene). EmbeddedSingletonComponent is the registration record itself, for the
// few types that register without deriving from the base.
#pragma once

#include <cstdint>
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
// - A search that found nothing is remembered until the scene's structure version moves (a
//   component added or removed, an object activated or deactivated): code that asks every frame
//   for a manager the scene lacks (IsPlaying without a LevelManager) costs a lookup, not a walk
//   over every component.
// Derived types that override OnCreated, OnDestroyed or OnQuit call the base first.
template <class T>
class SingletonComponent : public Component {
 public:
  // The scene's component of T, or null (none found, shutting down, or destroyed).
  static T* Instance(Scene& scene) {
    State& state = StateOf(scene);
    if (!state.record && !state.shuttingDown) Search(scene, state);
    return state.record ? state.record->Instance() : nullptr;
  }
  // How many times Instance has walked the scene's components looking for T.
  static int SearchCount(Scene& scene) { return StateOf(scene).searches; }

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
    bool searched = false;
    std::uint64_t searchedVersion = 0;  // the scene's structure version at the last search
    int searches = 0;
  };
  static State& StateOf(Scene& scene) { return scene.PerScene<State>(); }

  static void Search(Scene& scene, State& state) {
    const std::uint64_t version = scene.StructureVersion();
    if (state.searched && state.searchedVersion == version) return;
    state.searched = true;
    state.searchedVersion = version;
    ++state.searches;
    if (T* found = scene.FindFirstActive<T>()) state.record.emplace(*found);
  }
};

}  // namespace sj
