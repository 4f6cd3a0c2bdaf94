// An entity of the scene: a name, a layer, an active flag, a Transform and components. Made by
// Scene::CreateObject or from an ObjectTemplate; destroyed (deferred) by Scene::Destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace sj {

class Component;
class Scene;
struct ObjectTemplate;
// Only declared here; code that calls AddComponent needs the definition from component.h.
template <class T>
constexpr std::uint8_t CallbackBitsOf();  // component.h

class SceneObject : public Lifetime {
 public:
  SceneObject(Scene& scene, std::string name);
  // Defined in the .cpp, where Component is a complete type, because destroying the unique_ptrs
  // below requires it.
  ~SceneObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int value);

  bool ActiveSelf() const { return activeSelf; }
  // A stored flag, not a walk up the parents. SetActive writes activeSelf alone and leaves this
  // one to the scene's refresh.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  Transform& GetTransform() { return transform; }
  const Transform& GetTransform() const { return transform; }
  Scene& GetScene() const { return scene; }
  // The template this object was created from (its root only), or null.
  const ObjectTemplate* SourceTemplate() const { return sourceTemplate; }
  bool IsDestroyRequested() const { return destroyRequested; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    // The bits are taken from T here because Attach sees only a plain Component.
    Attach(std::move(component), CallbackBitsOf<T>());
    return result;
  }

  // Matches by dynamic_cast, so asking for a base type also finds derived components, and the
  // earliest added wins. A component whose destruction was requested is passed over even while it
  // is still in the list.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGoing(*c)) return t;
    return nullptr;
  }
  // Appends to out without clearing it, which lets GetComponentsInChildren gather a whole subtree
  // into one vector.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGoing(*c)) out.push_back(t);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      const SceneObject& o = t->Object();
      // An inactive object is stepped over, not a stop: with this object inactive under an active
      // parent, the parent's component can still be returned.
      if (!includeInactive && !o.activeInHierarchy) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // Unlike the climb above, an inactive object here ends the search of its whole subtree.
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform.Children())
      if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : transform.Children())
      child->Object().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // Engine side.
  void OnParentChanged();

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> component, std::uint8_t callbacks);
  // Kept out of line because Component is only forward-declared here, so its fields cannot be read
  // in this header.
  static bool IsGoing(const Component& c);

  Scene& scene;
  std::string name;
  Transform transform;
  // Declared after transform and therefore destroyed before it, so a component's destructor can
  // still reach the object's Transform.
  std::vector<std::unique_ptr<Component>> components;
  const ObjectTemplate* sourceTemplate = nullptr;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool destroyRequested = false;
  bool freed = false;
};

}  // namespace sj
