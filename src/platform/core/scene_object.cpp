/*
 * Keeps the object's own state and its scene in step: an active flag or a new component is stored
 * here first and only then reported, so the scene sees it in place. A parent change is simply
 * passed on.
 */
#include "platform/core/scene_object.h"

#include "platform/core/component.h"
#include "platform/core/scene.h"

namespace sj {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene(scene), name(std::move(name)), transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayerRecursively(int value) {
  layer = value;
  for (Transform* child : transform.Children()) child->Object().SetLayerRecursively(value);
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  scene.RefreshHierarchy(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbacks) {
  Component& c = *component;
  c.callbacks = callbacks;
  // Only the pointer moves into the list, so c stays valid for the call below.
  components.push_back(std::move(component));
  scene.AttachComponent(*this, c);
}

bool SceneObject::IsGoing(const Component& c) { return c.destroyRequested; }

void SceneObject::OnParentChanged() { scene.OnObjectReparented(*this); }

}  // namespace sj
