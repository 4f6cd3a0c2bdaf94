/*
 * Runs the life of UI screens: opening, closing, animation, drawing order and a per-scene registry
 * with one screen per type. Open and Close move the state through Opening and Closing, and Animate
 * drives a single visibility value that ApplyVisuals turns into alpha, position and scale. EndOpen
 * and EndClose settle the state and call the end hooks. Hooks may open or close screens
 * themselves, so the state is checked again after such calls and the outer call stops if it has
 * changed. Relations between screens are resolved through PanelRegistry, so unregistered screens
 * do not take part.
 */
#include "platform/ui/panels.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/animation/tween_factory.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {

namespace {

// The canvas size a slide falls back to before the screen has been laid out.
constexpr glm::vec2 kFallbackSlideSize{1080.f, 1920.f};

}  // namespace

// --- Life ----------------------------------------------------------------------------------------

void PanelBase::OnCreated() {
  EnsureUiRect(Object());
  group = Object().GetComponent<CanvasGroup>();
  if (!group) group = &Object().AddComponent<CanvasGroup>();
  // Animations are computed from this recorded placement rather than the current one, so repeated
  // or interrupted ones do not drift.
  restPosition = GetTransform().LocalPosition();
  restScale = GetTransform().LocalScale();
  // Made now, while no module phase runs, so opening from an input handler never adds a module.
  TweenRunner::Of(GetScene());
  UpdateCatcher();
  ApplyVisuals();
  SetTakesPointers(false);
  registered = PanelRegistry::Of(GetScene()).Register(*this);
  // A second screen of an already registered type stays unregistered and does not get OnInit.
  if (registered) OnInit();
}

void PanelBase::OnFirstFrame() {
  // Waits for the first frame so that children added after the component, as a builder does, are
  // switched off too. A screen opened before then keeps its content.
  if (state == PanelState::Closed && !Settings.KeepContentActiveWhenClosed) SetContentActive(false);
  if (Settings.OpenOnStart) Open();
}

void PanelBase::OnFrame() {
  if (IsOpen()) PanelUpdate();
}

void PanelBase::OnDestroyed() {
  // The tween's callbacks capture this object, so it must not outlive it.
  tween.Kill();
  if (registered) PanelRegistry::Of(GetScene()).Unregister(*this);
  registered = false;
}

// Returns the nearest panel above, looking through plain objects, so a nested panel belongs to the
// innermost one around it.
PanelBase* PanelBase::ParentPanel() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (PanelBase* panel = t->Object().GetComponent<PanelBase>()) return panel;
  return nullptr;
}

// --- Opening and closing -------------------------------------------------------------------------

void PanelBase::Open() {
  if (IsOpen()) return;
  if (state == PanelState::Closing) {
    // Finishes the interrupted close without touching visibility, so the opening animation carries
    // on from what is on screen.
    EndClose(true);
    if (state != PanelState::Closed) return;  // OnCloseEnd opened it already
  }
  CloseDependents();
  // Closing other screens runs their hooks, which may have opened this one already.
  if (state != PanelState::Closed) return;
  state = PanelState::Opening;
  // The content is switched on before OnOpen, so overrides work with active children.
  SetContentActive(true);
  UpdateCatcher();
  SetTakesPointers(true);
  Restack();
  OnOpen();
  // OnOpen may have closed the screen again; going on would start an opening animation over the
  // closing one.
  if (state != PanelState::Opening) return;
  FollowParent(true);
  if (state != PanelState::Opening) return;
  Animate(Settings.OpenAnimation, 1.f, true);
}

void PanelBase::Close() {
  if (state == PanelState::Closed || state == PanelState::Closing) return;
  if (state == PanelState::Opening) {
    EndOpen(true);
    if (state != PanelState::Open) return;  // OnOpenEnd closed it already
  }
  state = PanelState::Closing;
  // Presses stop at once, not at the end of the animation, so a screen on its way out cannot be
  // clicked.
  SetTakesPointers(false);
  OnClose();
  if (state != PanelState::Closing) return;
  FollowParent(false);
  if (state != PanelState::Closing) return;
  Animate(Settings.CloseAnimation, 0.f, false);
}

void PanelBase::Toggle() {
  if (IsOpen())
    Close();
  else
    Open();
}

// An interrupted opening keeps its partial visibility for the closing animation to start from. The
// state is set before OnOpenEnd, so that hook may call Close.
void PanelBase::EndOpen(bool interrupted) {
  tween.Kill();
  state = PanelState::Open;
  if (!interrupted) {
    visibility = 1.f;
    ApplyVisuals();
  }
  OnOpenEnd();
}

// When interrupted, the content stays active and visible because Open is about to go on with it.
void PanelBase::EndClose(bool interrupted) {
  tween.Kill();
  state = PanelState::Closed;
  if (!interrupted) {
    visibility = 0.f;
    ApplyVisuals();
    if (!Settings.KeepContentActiveWhenClosed) SetContentActive(false);
  }
  OnCloseEnd();
}

void PanelBase::Animate(const PanelAnimation& animation, float target, bool opening) {
  tween.Kill();
  // Stored because ApplyVisuals reads the kind, side and scale again at each tween step.
  current = animation;
  TweenRunner* runner = GetScene().GetModule<TweenRunner>();
  const bool instant = !runner || animation.Kind == PanelAnimationKind::None ||
                       animation.Duration <= 0.f;
  // Without a runner, a kind or a positive duration the end is reached inside this call, so
  // OnOpenEnd or OnCloseEnd runs before Open or Close returns.
  if (instant) {
    visibility = target;
    ApplyVisuals();
    if (opening)
      EndOpen(false);
    else
      EndClose(false);
    return;
  }
  ApplyVisuals();
  tween = TweenFloat(
              *this, [this] { return visibility; },
              [this](float v) {
                visibility = v;
                ApplyVisuals();
              },
              target, animation.Duration)
              .SetEase(animation.Easing)
              .SetRealTime(Settings.IgnoreTimeScale)
              .OnComplete([this, opening] {
                if (opening)
                  EndOpen(false);
                else
                  EndClose(false);
              });
}

// --- Visuals -------------------------------------------------------------------------------------

void PanelBase::ApplyVisuals() {
  Transform& transform = GetTransform();
  const float v = glm::clamp(visibility, 0.f, 1.f);
  float alpha = 1.f;
  glm::vec3 position = restPosition;
  glm::vec3 scale = restScale;
  switch (current.Kind) {
    case PanelAnimationKind::None: alpha = v > 0.f ? 1.f : 0.f; break;
    case PanelAnimationKind::Fade: alpha = v; break;
    case PanelAnimationKind::Scale:
      // Uses the unclamped visibility so that an overshooting ease shows: from a start scale of
      // 0.85, visibility 1.1 gives 1.015. Alpha takes the clamped value.
      scale = restScale * glm::mix(current.StartScale, 1.f, visibility);
      if (current.AlsoFade) alpha = v;
      break;
    case PanelAnimationKind::Slide:
      // At visibility 0.25 a left slide of a 1080-wide panel stands 810 units left of its rest
      // position, and at 1 the offset is gone.
      position = restPosition + SlideOffset(current.Side) * (1.f - visibility);
      if (current.AlsoFade) alpha = v;
      break;
  }
  // Fully closed is invisible whatever the animation did on the way.
  if (state == PanelState::Closed) alpha = 0.f;
  if (group) group->Alpha = alpha;
  if (transform.LocalPosition() != position) transform.SetLocalPosition(position);
  if (transform.LocalScale() != scale) transform.SetLocalScale(scale);
}

// Slides by the panel's own size, or the canvas's when the panel has no layout yet, or the
// fallback without a canvas.
glm::vec3 PanelBase::SlideOffset(PanelSide side) const {
  const UiRect* rect = Object().GetComponent<UiRect>();
  glm::vec2 size = rect ? rect->LayoutRect().Size() : glm::vec2(0.f);
  if (size.x <= 0.f || size.y <= 0.f) {
    const UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
    size = canvas ? canvas->CanvasSize() : kFallbackSlideSize;
  }
  switch (side) {
    case PanelSide::Left: return {-size.x, 0.f, 0.f};
    case PanelSide::Right: return {size.x, 0.f, 0.f};
    case PanelSide::Top: return {0.f, size.y, 0.f};
    case PanelSide::Bottom: return {0.f, -size.y, 0.f};
  }
  return glm::vec3(0.f);
}

void PanelBase::SetContentActive(bool active) {
  // Index loop: a child's OnEnabled or OnDisabled may change the list.
  const Transform& transform = GetTransform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    SceneObject& child = transform.GetChild(i)->Object();
    if (child.ActiveSelf() != active) child.SetActive(active);
  }
}

void PanelBase::SetTakesPointers(bool takes) {
  if (!group) return;
  group->Interactable = takes;
  group->BlocksRaycasts = takes;
}

// Adds a transparent image only if the object has no graphic of its own. Open calls this again, so
// a setting changed after creation still takes effect.
void PanelBase::UpdateCatcher() {
  if (!catcher && Settings.BlocksInputBelow && !Object().GetComponent<UiGraphic>()) {
    catcher = &Object().AddComponent<UiImage>();
    catcher->Color = glm::vec4(0.f);
  }
  if (catcher) catcher->RaycastTarget = Settings.BlocksInputBelow;
}

// --- Relations -----------------------------------------------------------------------------------

void PanelBase::CloseDependents() {
  PanelRegistry& registry = PanelRegistry::Of(GetScene());
  for (const std::type_index& type : Settings.ClosesOnOpen)
    if (PanelBase* other = registry.Find(type); other && other != this) other->Close();
  if (!Settings.CloseSiblingsOnOpen) return;
  Transform* parent = GetTransform().Parent();
  // Index loop: a closing screen's callbacks may register or unregister screens.
  for (std::size_t i = 0; i < registry.Count(); ++i) {
    PanelBase* other = registry.At(i);
    if (other && other != this && other->GetTransform().Parent() == parent) other->Close();
  }
}

// Only panels whose nearest parent panel is this one follow; deeper ones follow their own parent
// as it opens or closes.
void PanelBase::FollowParent(bool opening) {
  PanelRegistry& registry = PanelRegistry::Of(GetScene());
  for (std::size_t i = 0; i < registry.Count(); ++i) {
    PanelBase* other = registry.At(i);
    if (!other || other == this || other->ParentPanel() != this) continue;
    if (opening && other->Settings.OpensWithParent) other->Open();
    if (!opening && other->Settings.ClosesWithParent) other->Close();
  }
}

void PanelBase::Restack() {
  Transform* parent = GetTransform().Parent();
  // Re-linking children briefly makes them roots; under an inactive parent that would wake them.
  if (!parent || !parent->Object().ActiveInHierarchy()) return;
  // A copy, because SetParent below changes the parent's child list.
  std::vector<Transform*> children(parent->Children().begin(), parent->Children().end());
  std::vector<PanelBase*> panels;
  for (Transform* child : children)
    if (PanelBase* panel = child->Object().GetComponent<PanelBase>()) panels.push_back(panel);
  const auto bySortOrder = [](const PanelBase* a, const PanelBase* b) {
    return a->Settings.SortOrder < b->Settings.SortOrder;
  };
  if (std::is_sorted(panels.begin(), panels.end(), bySortOrder)) return;
  // The stable sort keeps screens with equal SortOrder in their present order.
  std::stable_sort(panels.begin(), panels.end(), bySortOrder);
  // The screens trade places among the slots screens hold; other children keep theirs. Drawing
  // follows the hierarchy, so every child from the first changed slot on is appended again.
  std::vector<Transform*> wanted = children;
  std::size_t next = 0;
  // Children A (order 5), a plain object and B (order 1) become B, the plain object, A.
  for (Transform*& slot : wanted)
    if (slot->Object().GetComponent<PanelBase>()) slot = &panels[next++]->GetTransform();
  // Children before the first difference are left alone: orders 0, 5, 2 become 0, 2, 5 and only
  // the last two are linked again.
  std::size_t first = 0;
  while (first < wanted.size() && wanted[first] == children[first]) ++first;
  for (std::size_t i = first; i < wanted.size(); ++i) {
    wanted[i]->SetParent(nullptr, false);
    wanted[i]->SetParent(parent, false);
  }
}

// --- Registry ------------------------------------------------------------------------------------

PanelRegistry& PanelRegistry::Of(Scene& scene) { return scene.PerScene<PanelRegistry>(); }

bool PanelRegistry::Register(PanelBase& panel) {
  // The object's actual class is the key, so subclasses of one screen register separately.
  const std::type_index type(typeid(panel));
  if (PanelBase* existing = Find(type)) {
    if (existing == &panel) return true;
    panel.GetLog().Warning(Concat("Panels: screen '", panel.Name(), "' is not registered: '",
                                  existing->Name(), "' is the registered screen of its type"));
    return false;
  }
  // Drops entries whose screen is gone; a dead entry of the same type would otherwise be found
  // first and hide the new one.
  std::erase_if(entries, [](const Entry& e) { return !e.Panel; });
  entries.push_back({type, Ref<PanelBase>(&panel)});
  return true;
}

void PanelRegistry::Unregister(PanelBase& panel) {
  std::erase_if(entries, [&panel](const Entry& e) { return !e.Panel || e.Panel.Get() == &panel; });
}

// Matches the exact type, so asking for a base class does not find a derived screen.
PanelBase* PanelRegistry::Find(std::type_index type) const {
  for (const Entry& e : entries)
    if (e.Type == type) return e.Panel.Get();
  return nullptr;
}

std::vector<PanelBase*> PanelRegistry::OpenPanels() const {
  std::vector<PanelBase*> out;
  OpenPanels(out);
  return out;
}

// Replaces the contents of out, so a caller can pass the same vector again and reuse its storage.
void PanelRegistry::OpenPanels(std::vector<PanelBase*>& out) const {
  out.clear();
  for (const Entry& e : entries)
    if (PanelBase* panel = e.Panel.Get(); panel && panel->IsOpen()) out.push_back(panel);
}

}  // namespace sj
