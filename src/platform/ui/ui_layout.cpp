/*
 * Enabling a layout component stores its address in the object's UiRect, which is added when
 * missing, and disabling clears it again. Both bump the scene's structure version, which tells
 * canvases that their tree changed. The group's snapshot covers the other case, a setting edited
 * while the component stays enabled.
 */
#include "platform/ui/ui_layout.h"

#include "platform/core/scene.h"
#include "platform/ui/ui_scene_state.h"

namespace sj {

namespace {
void Touch(Scene& scene) { ++UiState(scene).StructureVersion; }
}  // namespace

bool UiLayoutGroup::SettingsChanged() const { return !hasSnapshot || snapshot != Current(); }

void UiLayoutGroup::TakeSnapshot() {
  snapshot = Current();
  hasSnapshot = true;
}

void UiLayoutGroup::OnCreated() { EnsureUiRect(Object()); }
void UiLayoutGroup::OnEnabled() {
  EnsureUiRect(Object()).layoutGroup = this;
  Touch(GetScene());
}
void UiLayoutGroup::OnDisabled() {
  // With two groups on one object the one enabled last holds the slot, so disabling the other must
  // leave it alone.
  if (UiRect* r = Object().GetComponent<UiRect>(); r && r->layoutGroup == this) r->layoutGroup = nullptr;
  Touch(GetScene());
}

void ContentSizeFitter::OnCreated() { EnsureUiRect(Object()); }
void ContentSizeFitter::OnEnabled() {
  EnsureUiRect(Object()).fitter = this;
  Touch(GetScene());
}
void ContentSizeFitter::OnDisabled() {
  if (UiRect* r = Object().GetComponent<UiRect>(); r && r->fitter == this) r->fitter = nullptr;
  Touch(GetScene());
}

void UiLayoutElement::OnCreated() { EnsureUiRect(Object()); }
void UiLayoutElement::OnEnabled() {
  EnsureUiRect(Object()).layoutElement = this;
  Touch(GetScene());
}
void UiLayoutElement::OnDisabled() {
  if (UiRect* r = Object().GetComponent<UiRect>(); r && r->layoutElement == this)
    r->layoutElement = nullptr;
  Touch(GetScene());
}

}  // namespace sj
