// The world of one run (or one test): scene objects and their components, the clocks, the shared
// random generator, the log, the preference store, the layer table, templates, per-scene
// singletons and the engine modules (physics, animation, tweens, render...). RunFrame drives one
// frame in the documented order; see docs/ARCHITECTURE.md.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sj {

class PreferenceStore;

// An engine service with hooks into the frame. Modules run their hooks in the order they were
// added; they outlive every scene object.
class SceneModule {
 public:
  virtual ~SceneModule() = default;
  virtual void OnInputPhase() {}
  // One physics step of `seconds`, after every OnPhysicsStep callback: step the world and
  // deliver its contact reports.
  virtual void OnPhysicsWorldStep(float /*seconds*/) {}
  virtual void OnAnimationPhase() {}
  virtual void OnTweenPhase() {}
  // After every OnAfterFrame, before anything is drawn: cameras settle, meshes follow.
  virtual void OnPreRenderPhase() {}
  virtual void OnRenderPhase() {}
  virtual void OnQuitPhase() {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Time& GetTime() { return time; }
  Random& GetRandom() { return random; }
  Log& GetLog() { return log; }
  LayerTable& Layers() { return layers; }
  TemplateRegistry& Templates() { return templates; }
  RoutineScheduler& Routines() { return routines; }
  // The preference store; an in-memory one until the app sets a file-backed store.
  PreferenceStore& Prefs();
  void SetPrefs(std::unique_ptr<PreferenceStore> store);

  bool IsDevelopmentBuild() const { return developmentBuild; }
  void SetDevelopmentBuild(bool value) { developmentBuild = value; }
  bool IsHeadless() const { return headless; }
  void SetHeadless(bool value) { headless = value; }

  // --- Objects -------------------------------------------------------------------------------
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a fresh object tree from the template; OnCreated and OnEnabled run for its components
  // once the whole tree is built, so the builder's tuning values are in place.
  SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
  SceneObject& Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent = nullptr);
  // Defers OnCreated/OnEnabled of components added inside the batch to its end (nestable).
  void BeginCreation() { ++creationDepth; }
  void EndCreation();

  // Deferred to the end of the frame; children go with their parent; callbacks stop at once.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  const std::vector<Transform*>& Roots() const { return roots; }
  SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;

  // Every component of the type in creation order.
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    for (Component* c : components) {
      if (!c || c->destroyRequested) continue;
      if (!includeInactive && !c->object->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    FindComponents<T>(out, includeInactive);
    return out;
  }
  // The first component of the type on an object active in the hierarchy.
  template <class T>
  T* FindFirstActive() const {
    for (Component* c : components) {
      if (!c || c->destroyRequested || !c->object->ActiveInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }

  // --- Per-scene state -----------------------------------------------------------------------
  // One default-made T per scene: what would be a static elsewhere (singleton records).
  template <class T>
  T& PerScene() {
    auto& slot = perScene[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Holder<T>>();
    return static_cast<Holder<T>*>(slot.get())->value;
  }

  template <class M, class... Args>
  M& AddModule(Args&&... args) {
    auto module = std::make_unique<M>(std::forward<Args>(args)...);
    M& result = *module;
    moduleByType[std::type_index(typeid(M))] = module.get();
    modules.push_back(std::move(module));
    return result;
  }
  template <class M>
  M* GetModule() const {
    auto it = moduleByType.find(std::type_index(typeid(M)));
    return it == moduleByType.end() ? nullptr : static_cast<M*>(it->second);
  }

  // --- Frames --------------------------------------------------------------------------------
  // One frame of `realSeconds` of wall time.
  void RunFrame(float realSeconds);
  // Every OnQuit, then the store is flushed. Idempotent.
  void Quit();
  bool HasQuit() const { return quit; }
  bool IsTearingDown() const { return tearingDown; }
  std::size_t ComponentCount() const { return components.size() - deadComponents; }
  // Moves on whenever what the Find calls above, or a search through an object's children or
  // parents, could answer may have changed: a component added, asked to be destroyed or
  // removed, an object's activity in the hierarchy changed, an object moved to a new parent. A
  // caller that remembers a search answer keeps it while the version stays the same.
  std::uint64_t StructureVersion() const { return structureVersion; }

  // Engine side: keep component state in step with enabled/active flags.
  void RefreshComponent(Component& component);
  void RefreshHierarchy(SceneObject& object);
  void OnObjectReparented(SceneObject& object);
  void AttachComponent(SceneObject& object, Component& component);

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder : HolderBase {
    T value{};
  };

  template <class Fn>
  void ForEachModule(Fn&& fn);
  void RunPhysicsSteps();
  void RunFirstFrames();
  void ProcessDestructions();
  void MarkDestroyed(SceneObject& object);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void TearDown();

  // Declared first so they outlive every object and component below.
  Log log;
  Time time;
  Random random;
  LayerTable layers;
  TemplateRegistry templates;
  std::unique_ptr<PreferenceStore> prefs;
  std::vector<std::unique_ptr<SceneModule>> modules;
  std::unordered_map<std::type_index, SceneModule*> moduleByType;
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> perScene;
  RoutineScheduler routines{time, log};

  std::vector<std::unique_ptr<SceneObject>> objects;
  std::vector<Transform*> roots;
  std::vector<Component*> components;  // creation order; null once destroyed
  // The components whose type overrides each per-frame callback, in creation order.
  // An entry's flag mirrors "live, past its first frame and not being destroyed", so the
  // frame loops read one contiguous array and touch a component only to call it.
  struct CallbackEntry {
    Component* component;
    bool runnable;
  };
  std::vector<CallbackEntry> callbackLists[3];  // indexed like Component::listIndex
  void UpdateRunnable(Component& component);
  std::vector<Component*> firstFrameQueue;
  std::vector<Component*> creationBatch;
  std::vector<SceneObject*> activationStack;  // RefreshHierarchy's changed objects, nested calls above
  std::vector<SceneObject*> pendingObjects;
  std::vector<Component*> pendingComponents;
  std::size_t deadComponents = 0;
  std::uint64_t structureVersion = 0;
  float physicsAccumulator = 0;
  int creationDepth = 0;
  bool developmentBuild = false;
  bool headless = true;
  bool quit = false;
  bool tearingDown = false;
};

}  // namespace sj
