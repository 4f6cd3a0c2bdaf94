#include "platform/core/scene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/prefs.h"

namespace sj {

Scene::Scene() {
  components.reserve(256);
  firstFrameQueue.reserve(256);
}

Scene::~Scene() { TearDown(); }

// Falls back to an in-memory store on first use. SetPrefs replaces the store, which ends the life
// of the old one and of references to it; setting null brings the fallback back on the next call.
PreferenceStore& Scene::Prefs() {
  if (!prefs) prefs = PreferenceStore::OpenInMemory(log);
  return *prefs;
}

void Scene::SetPrefs(std::unique_ptr<PreferenceStore> store) { prefs = std::move(store); }

// --- Objects -------------------------------------------------------------------------------------

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects.back();
  // Starts as a root; OnObjectReparented takes it out of this list once it has a parent.
  roots.push_back(&object.GetTransform());
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
  // Holds back component callbacks until the template has built the whole object, so OnCreated can
  // find its sibling components and children.
  BeginCreation();
  SceneObject& root = CreateObject(objectTemplate.Name, parent);
  root.sourceTemplate = &objectTemplate;
  if (objectTemplate.Build) objectTemplate.Build(root);
  EndCreation();
  return root;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
  BeginCreation();
  SceneObject& root = CreateObject(objectTemplate.Name, parent);
  root.sourceTemplate = &objectTemplate;
  if (objectTemplate.Build) objectTemplate.Build(root);
  // Placed before EndCreation so that OnCreated and OnEnabled already see the final position and
  // rotation.
  root.GetTransform().SetPositionAndRotation(position, rotation);
  EndCreation();
  return root;
}

void Scene::EndCreation() {
  // Only the outermost creation releases the batch: an Instantiate inside a Build takes the depth
  // from 2 to 1 and returns here.
  if (creationDepth == 0 || --creationDepth > 0) return;
  std::vector<Component*> batch;
  // Swapped out because the callbacks below may instantiate more and fill creationBatch again.
  batch.swap(creationBatch);
  // Cleared for the whole batch first, so a callback that activates another new object is not held
  // up by that object's flag.
  for (Component* c : batch) c->awaitingCreation = false;
  for (Component* c : batch)
    if (!c->IsDestroyed()) RefreshComponent(*c);
}

void Scene::AttachComponent(SceneObject& object, Component& component) {
  ++structureVersion;
  component.object = &object;
  component.sceneIndex = components.size();
  // A component added to an object already being destroyed inherits the mark, so RefreshComponent
  // leaves it alone and it is never created or enabled.
  component.destroyRequested = object.destroyRequested;
  components.push_back(&component);
  // Bit 0 of callbacks puts the component in the OnFrame list, bit 1 in OnAfterFrame and bit 2 in
  // OnPhysicsStep. A value of 5 therefore joins lists 0 and 2. Entries start as not runnable.
  for (int list = 0; list < 3; ++list) {
    if (!(component.callbacks & (1 << list))) continue;
    component.listIndex[list] = static_cast<std::uint32_t>(callbackLists[list].size());
    callbackLists[list].push_back({&component, false});
  }
  if (creationDepth > 0) {
    component.awaitingCreation = true;
    creationBatch.push_back(&component);
    return;
  }
  RefreshComponent(component);
}

void Scene::RefreshComponent(Component& c) {
  if (c.awaitingCreation || c.destroyRequested || tearingDown) return;
  SceneObject& object = *c.object;
  // OnCreated needs an active object but not an enabled component, and comes once. The flag is set
  // before the call so that a nested refresh does not repeat it.
  if (object.ActiveInHierarchy() && !c.created) {
    c.created = true;
    c.OnCreated();
  }
  // Worked out after OnCreated, which may have disabled or destroyed the component or deactivated
  // its object.
  const bool shouldRun = c.enabled && c.created && object.ActiveInHierarchy() && !c.destroyRequested;
  if (shouldRun && !c.live) {
    c.live = true;
    UpdateRunnable(c);
    // Queued once in its life: a component disabled before its first frame keeps its place and
    // gets OnFirstFrame after it is enabled again.
    if (!c.firstFrameQueued) {
      c.firstFrameQueued = true;
      firstFrameQueue.push_back(&c);
    }
    c.OnEnabled();
  } else if (!shouldRun && c.live) {
    c.live = false;
    UpdateRunnable(c);
    routines.StopAll(&c);
    c.OnDisabled();
  }
}

void Scene::RefreshHierarchy(SceneObject& object) {
  // Set the flags of the whole subtree first so callbacks see a consistent hierarchy. The changed
  // objects go on a shared stack (no allocation once warm); a callback that activates something
  // else pushes above this call's range and pops back to it.
  const std::size_t start = activationStack.size();
  auto walk = [&](auto& self, SceneObject& o) -> void {
    Transform* parent = o.GetTransform().Parent();
    // Parents are visited before children, so the parent's flag is already up to date. A child
    // with activeSelf true under a parent just switched off becomes inactive.
    bool active = o.activeSelf && (!parent || parent->Object().activeInHierarchy);
    if (active != o.activeInHierarchy) {
      o.activeInHierarchy = active;
      activationStack.push_back(&o);
    }
    for (Transform* child : o.GetTransform().Children()) self(self, child->Object());
  };
  walk(walk, object);
  const std::size_t end = activationStack.size();
  if (end > start) ++structureVersion;
  for (std::size_t k = start; k < end; ++k) {
    // Read by index because nested calls may grow the stack. RefreshComponent looks at the current
    // flag, so an object that a callback has switched back is handled by its latest state.
    SceneObject* o = activationStack[k];
    // Index loop: callbacks may add components to the object.
    for (std::size_t i = 0; i < o->components.size(); ++i) RefreshComponent(*o->components[i]);
  }
  activationStack.resize(start);
}

void Scene::OnObjectReparented(SceneObject& object) {
  ++structureVersion;  // searches through children and parents may find otherwise now
  Transform* t = &object.GetTransform();
  auto it = std::find(roots.begin(), roots.end(), t);
  if (t->Parent() && it != roots.end()) roots.erase(it);
  if (!t->Parent() && it == roots.end()) roots.push_back(t);
  RefreshHierarchy(object);
}

// A linear search in creation order that returns the first match. Objects marked for destruction
// are hidden at once, although their memory lasts until ProcessDestructions.
SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
  for (const auto& o : objects) {
    if (o->freed || o->destroyRequested) continue;
    if (!includeInactive && !o->activeInHierarchy) continue;
    if (o->Name() == name) return o.get();
  }
  return nullptr;
}

// --- Destruction -----------------------------------------------------------------------------

void Scene::MarkDestroyed(SceneObject& object) {
  object.destroyRequested = true;
  for (auto& c : object.components) {
    c->destroyRequested = true;
    UpdateRunnable(*c);
    routines.StopAll(c.get());
  }
  for (Transform* child : object.GetTransform().Children()) MarkDestroyed(child->Object());
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyRequested || object.freed) return;
  ++structureVersion;
  MarkDestroyed(object);
  pendingObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyRequested) return;
  ++structureVersion;
  component.destroyRequested = true;
  UpdateRunnable(component);
  routines.StopAll(&component);
  pendingComponents.push_back(&component);
}

// A component that was never active gets neither callback. The object's or component's memory is
// left to the caller.
void Scene::DestroyComponentNow(Component& c) {
  ++structureVersion;
  if (c.live) {
    c.live = false;
    c.OnDisabled();
  }
  if (c.created) c.OnDestroyed();
  // Stopped again after the callbacks, which may have started new routines that point at this
  // component.
  routines.StopAll(&c);
  if (c.firstFrameQueued && !c.firstFrameDone) std::erase(firstFrameQueue, &c);
  std::erase(creationBatch, &c);
  if (c.sceneIndex < components.size() && components[c.sceneIndex] == &c) {
    // Nulled rather than erased so that other components' indexes stay right; the dead count tells
    // ProcessDestructions to compact.
    components[c.sceneIndex] = nullptr;
    ++deadComponents;
  }
  for (int list = 0; list < 3; ++list) {
    auto& entries = callbackLists[list];
    if ((c.callbacks & (1 << list)) && c.listIndex[list] < entries.size() &&
        entries[c.listIndex[list]].component == &c)
      entries[c.listIndex[list]] = {nullptr, false};
  }
}

void Scene::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  auto collect = [&](auto& self, SceneObject& o) -> void {
    subtree.push_back(&o);
    for (Transform* child : o.GetTransform().Children()) self(self, child->Object());
  };
  collect(collect, object);
  // Callbacks for the whole subtree run before anything is marked dead, so Refs between its
  // members still resolve inside OnDisabled and OnDestroyed.
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->components.size(); ++i) DestroyComponentNow(*o->components[i]);
  // Detach the subtree's root; inner links go with the memory.
  Transform& t = object.GetTransform();
  if (t.Parent())
    t.DetachForDestruction();
  else
    std::erase(roots, &t);
  for (SceneObject* o : subtree) {
    o->freed = true;
    o->MarkDead();
    for (auto& c : o->components) c->MarkDead();
  }
}

void Scene::ProcessDestructions() {
  bool freedAny = false;
  // Repeats until both queues are empty, because OnDisabled and OnDestroyed may destroy more.
  while (!pendingObjects.empty() || !pendingComponents.empty()) {
    std::vector<SceneObject*> objectBatch;
    objectBatch.swap(pendingObjects);
    for (SceneObject* o : objectBatch)
      if (!o->freed) {
        DestroyNow(*o);
        freedAny = true;
      }
    std::vector<Component*> componentBatch;
    componentBatch.swap(pendingComponents);
    for (Component* c : componentBatch) {
      SceneObject* owner = c->object;
      // The component already went with its object. Reading the owner is still valid here because
      // freed objects stay in memory until after the loop.
      if (owner->freed) continue;
      DestroyComponentNow(*c);
      c->MarkDead();
      std::erase_if(owner->components, [c](const auto& p) { return p.get() == c; });
    }
  }
  if (freedAny) std::erase_if(objects, [](const auto& o) { return o->freed; });
  if (deadComponents > 0) {
    // Closes the gaps and renumbers: in [A, null, B], B moves from index 2 to 1. Stored indexes
    // must match again before the next frame uses them.
    std::erase(components, nullptr);
    for (std::size_t i = 0; i < components.size(); ++i) components[i]->sceneIndex = i;
    for (int list = 0; list < 3; ++list) {
      auto& entries = callbackLists[list];
      std::erase_if(entries, [](const CallbackEntry& e) { return !e.component; });
      for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].component->listIndex[list] = static_cast<std::uint32_t>(i);
    }
    deadComponents = 0;
  }
}

template <class Fn>
void Scene::ForEachModule(Fn&& fn) {
  // By index: a module may be added on first use during a phase; it joins from the next one.
  const std::size_t count = modules.size();
  for (std::size_t i = 0; i < count; ++i) fn(*modules[i]);
}

void Scene::UpdateRunnable(Component& c) {
  // No frame or physics callback arrives before OnFirstFrame, as firstFrameDone is part of the
  // test.
  const bool runnable = c.live && c.firstFrameDone && !c.destroyRequested;
  for (int list = 0; list < 3; ++list) {
    if (!(c.callbacks & (1 << list))) continue;
    auto& entries = callbackLists[list];
    // The entry may already have been nulled by DestroyComponentNow, so it is changed only if it
    // still belongs to this component.
    if (c.listIndex[list] < entries.size() && entries[c.listIndex[list]].component == &c)
      entries[c.listIndex[list]].runnable = runnable;
  }
}

// --- Frames ----------------------------------------------------------------------------------

void Scene::RunPhysicsSteps() {
  const float step = time.FixedDeltaTime();
  physicsAccumulator += time.DeltaTime();
  // A frame takes at most the steps its own scaled time fills (rounded up), as a normal frame
  // does. A leftover from longer steps waits for the frames after it instead: a hit freeze
  // (0.0002 s steps) would otherwise run the 0.02 s left over from full speed as a hundred
  // steps in one frame. The leftover is kept in scaled seconds, so physics time still follows
  // scaled time; at scale 0 no step runs.
  const int maxSteps = static_cast<int>(std::ceil(time.DeltaTime() / step - 1e-4f));
  int steps = 0;
  // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
  while (steps < maxSteps && physicsAccumulator + 1e-6f >= step) {
    ++steps;
    physicsAccumulator -= step;
    time.BeginPhysicsStep();
    const auto& list = callbackLists[2];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
      if (list[i].runnable) list[i].component->OnPhysicsStep();
    ForEachModule([&](SceneModule& m) { m.OnPhysicsWorldStep(step); });
    routines.ResumePhysicsStepWaiters();
    time.EndPhysicsStep();
  }
}

void Scene::RunFirstFrames() {
  if (firstFrameQueue.empty()) return;
  // The size is read again each time, so components enabled by an OnFirstFrame get their own in
  // the same pass. Entries that are not live stay queued for a later frame.
  for (std::size_t i = 0; i < firstFrameQueue.size(); ++i) {
    Component* c = firstFrameQueue[i];
    if (!c || !c->live || c->destroyRequested) continue;
    firstFrameQueue[i] = nullptr;
    c->firstFrameDone = true;
    // Makes the component runnable now, in time for OnFrame in this same frame.
    UpdateRunnable(*c);
    c->OnFirstFrame();
  }
  std::erase(firstFrameQueue, nullptr);
}

void Scene::RunFrame(float realSeconds) {
  // Quitting in the middle of a frame lets that frame finish; only later calls do nothing.
  if (quit) return;
  time.BeginFrame(realSeconds);
  ForEachModule([&](SceneModule& m) { m.OnInputPhase(); });
  RunPhysicsSteps();
  RunFirstFrames();
  {
    const auto& list = callbackLists[0];
    // Fixed before the loop, so components added by a callback wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
      if (list[i].runnable) list[i].component->OnFrame();
  }
  routines.ResumeFrameWaiters();
  ForEachModule([&](SceneModule& m) { m.OnAnimationPhase(); });
  ForEachModule([&](SceneModule& m) { m.OnTweenPhase(); });
  {
    const auto& list = callbackLists[1];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
      if (list[i].runnable) list[i].component->OnAfterFrame();
  }
  ForEachModule([&](SceneModule& m) { m.OnPreRenderPhase(); });
  ForEachModule([&](SceneModule& m) { m.OnRenderPhase(); });
  routines.ResumeEndOfFrameWaiters();
  // Comes after every phase, so objects destroyed during the frame stay in memory until its
  // callbacks and routines have run.
  ProcessDestructions();
  time.EndFrame();
}

void Scene::Quit() {
  if (quit) return;
  quit = true;
  const std::size_t count = components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components[i];
    if (c && c->live && !c->destroyRequested) c->OnQuit();
  }
  ForEachModule([&](SceneModule& m) { m.OnQuitPhase(); });
  // Flushed last so that preferences written in OnQuit or in a module's quit phase are included.
  Prefs().Flush();
}

void Scene::TearDown() {
  ProcessDestructions();
  // From here RefreshComponent does nothing, so the callbacks below cannot create or enable
  // further components.
  tearingDown = true;
  for (Component* c : components)
    if (c) routines.StopAll(c);
  // Every remaining component hears OnDisabled and OnDestroyed before any memory goes.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i];
    if (!c) continue;
    if (c->live) {
      c->live = false;
      c->OnDisabled();
    }
    if (c->created) c->OnDestroyed();
  }
  // Catches routines started by those callbacks. It must come before the objects are freed,
  // because finishing a routine writes to its owner's count.
  for (Component* c : components)
    if (c) routines.StopAll(c);
  objects.clear();
  components.clear();
  for (auto& list : callbackLists) list.clear();
}

}  // namespace sj
