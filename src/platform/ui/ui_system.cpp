/*
 * Routes a scene's pointer and key events to its UI components. Each pointer event first lays out
 * and sorts the enabled root canvases, then is resolved to the topmost graphic under it and from
 * there up the transform tree to the nearest enabled handler. Per-finger records carry press, drag
 * and hover from one event to the next, and their OverUi flag decides whether OnUnhandledPointer
 * is raised. Text and editing keys go to the focused field. RaycastNow reads the list that
 * UpdateLayouts last built, so that call has to come first.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/debug/debug_console.h"
#include "platform/input/input.h"
#include "platform/input/key_events.h"
#include "platform/input/window_events.h"
#include "platform/render/overlay.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scene_state.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

UiSystem::UiSystem(Scene& scene) : scene(scene) {
  fingers.reserve(10);
  sorted.reserve(16);
  // Windowed runs draw the canvases and debug overlays in the ImGui overlay; headless runs keep
  // the hooks and never call them.
  OverlayHooks& overlay = Overlay(scene);
  overlay.AddImGuiInitHook([&scene] { LoadUiFonts(scene); });
  overlay.AddImGuiDrawHook([&scene] { DrawUi(scene); });
  GetWindowEvents(scene).OnKey.Subscribe([this](const KeyEvent& key) { OnKey(key); });
}

void UiSystem::OnKey(const KeyEvent& key) {
  if (key.Phase != KeyPhase::Down) return;
  // Handled before the focus check, so it works with or without a field in edit. A held key must
  // not keep toggling the overlays, whereas repeats of the editing keys below do go through.
  if (key.Key == KeyCode::F1 && !key.Repeat) {
    ToggleDebugOverlays(scene);
    return;
  }
  if (!focused) return;
  switch (key.Key) {
    case KeyCode::Backspace: InjectKey(UiKey::Backspace); return;
    case KeyCode::Enter: InjectKey(UiKey::Enter); return;
    case KeyCode::Escape: InjectKey(UiKey::Escape); return;
    case KeyCode::Left: InjectKey(UiKey::Left); return;
    case KeyCode::Right: InjectKey(UiKey::Right); return;
    default: return;
  }
}

UiSystem& UiSystem::Ensure(Scene& scene) {
  if (UiSystem* ui = Of(scene)) return *ui;
  UiSystem& ui = scene.AddModule<UiSystem>(scene);
  // Installed once, when the module is first added; the result tells the input side whether the UI
  // took the event.
  Input(scene).SetUiConsumer([&ui](const PointerEvent& event) { return ui.InjectPointer(event); });
  return ui;
}

// --- Layout ------------------------------------------------------------------------------------------

void UiSystem::UpdateLayouts() {
  sorted.clear();
  for (UiCanvas* canvas : UiState(scene).Canvases)
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) sorted.push_back(canvas);
  // Laying out comes before the sort, so the comparison reads Depth after each canvas has been
  // updated.
  for (UiCanvas* canvas : sorted) canvas->UpdateLayout();
  // Bottom first: world-space canvases (far before near), then overlays; sort order, then the
  // order they were enabled in.
  std::sort(sorted.begin(), sorted.end(), [](const UiCanvas* a, const UiCanvas* b) {
    const bool overlayA = a->RenderMode == UiRenderMode::ScreenSpaceOverlay;
    const bool overlayB = b->RenderMode == UiRenderMode::ScreenSpaceOverlay;
    if (overlayA != overlayB) return overlayB;
    // Sort order outranks depth: a world-space canvas with order 1 at depth 50 lands above one
    // with order 0 at depth 5. Depth settles ties between world-space canvases, and the enable
    // sequence settles the rest, since std::sort does not preserve the order of equal elements.
    if (a->SortOrder != b->SortOrder) return a->SortOrder < b->SortOrder;
    if (!overlayA && a->Depth() != b->Depth()) return a->Depth() > b->Depth();
    return a->EnableSequence() < b->EnableSequence();
  });
}

UiRect* UiSystem::Raycast(const glm::vec2& screen) {
  UpdateLayouts();
  return RaycastNow(screen);
}

UiRect* UiSystem::RaycastNow(const glm::vec2& screen) const {
  // Goes from the top canvas down and through each canvas's nodes from last to first, so the first
  // match wins. A graphic that fails a test is passed over, and the point can still hit something
  // below it.
  for (auto canvas = sorted.rbegin(); canvas != sorted.rend(); ++canvas) {
    UiCanvas& c = **canvas;
    if (!c.IsShown() || !c.ReceivesPointers()) continue;
    const std::vector<UiNode>& nodes = c.Nodes();
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
      UiRect& rect = *node->Rect;
      const UiGraphic* graphic = rect.Graphic();
      if (!graphic || !graphic->RaycastTarget || !graphic->IsActiveAndEnabled()) continue;
      if (!rect.BlocksRaycasts()) continue;
      if (rect.ScreenRect().Contains(screen)) return &rect;
    }
  }
  return nullptr;
}

bool UiSystem::IsScreenPointOverUi(const glm::vec2& screen) { return Raycast(screen) != nullptr; }

// --- Pointer routing ---------------------------------------------------------------------------------

UiSystem::Finger& UiSystem::FingerFor(int id) {
  for (Finger& f : fingers)
    if (f.Id == id) return f;
  // The record stays for later events with this id. Growing beyond the reserved capacity moves the
  // records, which invalidates references handed out earlier.
  fingers.push_back({});
  fingers.back().Id = id;
  return fingers.back();
}

const UiSystem::Finger* UiSystem::FindFinger(int id) const {
  for (const Finger& f : fingers)
    if (f.Id == id) return &f;
  return nullptr;
}

bool UiSystem::IsPointerOverUi(int fingerId) const {
  const Finger* f = FindFinger(fingerId);
  return f && f->OverUi;
}

namespace {

UiPointerHandler* HandlerOf(Component* c) { return c ? dynamic_cast<UiPointerHandler*>(c) : nullptr; }

}  // namespace

// Climbs from the hit graphic, so a press on a button's caption finds the button. With wantsDrag
// set, handlers that refuse drags are passed over, which lets a list above the button be found
// instead.
Component* UiSystem::FindHandler(UiRect* hit, bool wantsDrag) const {
  if (!hit) return nullptr;
  const UiCanvas* canvas = hit->Canvas();
  for (Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
    SceneObject& object = t->Object();
    for (const auto& component : object.Components()) {
      if (!component->IsActiveAndEnabled()) continue;
      auto* handler = dynamic_cast<UiPointerHandler*>(component.get());
      if (!handler) continue;
      if (wantsDrag && !handler->AcceptsDrag()) continue;
      return component.get();
    }
    // The search stays inside the canvas the graphic belongs to.
    if (canvas && &canvas->Object() == &object) break;
  }
  return nullptr;
}

UiPointerData UiSystem::DataFor(const Finger& finger, const PointerEvent& event) const {
  UiPointerData data;
  data.FingerId = event.FingerId;
  data.Position = event.Position;
  data.PressPosition = finger.PressPosition;
  // Relies on InjectPointer updating LastPosition after the event has been handled.
  data.Delta = event.Position - finger.LastPosition;
  return data;
}

void UiSystem::SetHover(Finger& finger, Component* handler, const UiPointerData& data) {
  Component* current = finger.Hover.Get();
  if (current == handler) return;
  // Stored before the callbacks, so a nested call made from one of them compares against the new
  // handler.
  finger.Hover = Ref<Component>(handler);
  if (UiPointerHandler* h = HandlerOf(current)) h->OnUiPointerExit(data);
  if (UiPointerHandler* h = HandlerOf(handler)) h->OnUiPointerEnter(data);
}

bool UiSystem::InjectPointer(const PointerEvent& event) {
  UpdateLayouts();
  Finger& finger = FingerFor(event.FingerId);
  // Read before the switch because Release clears these flags. An up that ends a press begun on
  // the UI is thus still reported as taken, wherever it lands; a hovering move is not.
  const bool ownedBefore = finger.Down && finger.OverUi;
  switch (event.Phase) {
    case PointerPhase::Down: Down(finger, event); break;
    case PointerPhase::Move: Move(finger, event); break;
    case PointerPhase::Up: Release(finger, event, true); break;
    case PointerPhase::Cancel: Release(finger, event, false); break;
  }
  finger.LastPosition = event.Position;
  if (event.Phase == PointerPhase::Down) return finger.OverUi;
  return ownedBefore;
}

void UiSystem::Down(Finger& finger, const PointerEvent& event) {
  // A second down on a finger that never lifted ends the first press without a click.
  if (finger.Down) Release(finger, {event.FingerId, finger.LastPosition, PointerPhase::Cancel}, false);
  finger.Down = true;
  finger.Dragging = false;
  finger.PressPosition = event.Position;
  // Set before DataFor so that a press starts with a zero delta.
  finger.LastPosition = event.Position;
  const UiPointerData data = DataFor(finger, event);

  // A press on a debug window (console, colour picker) is ImGui's.
  if (Overlay(scene).WantsPointer()) {
    // Press and PressHit are empty at this point, so returning early leaves a press that can
    // neither drag nor click, while OverUi keeps its later moves from being raised as unhandled.
    finger.OverUi = true;
    return;
  }
  // An open drop-down list sits above everything and takes the press, wherever it lands.
  if (UiDropdown* dropdown = expanded.Get()) {
    dropdown->HandleListPress(event.Position);
    finger.OverUi = true;
    return;
  }

  UiRect* hit = RaycastNow(event.Position);
  // Any hit graphic counts, even one without a handler, so a plain panel still shields the scene
  // behind it.
  finger.OverUi = hit != nullptr;
  finger.PressHit = Ref<UiRect>(hit);
  Component* handler = FindHandler(hit, false);
  SetHover(finger, handler, data);
  finger.Press = Ref<Component>(handler);

  // A press anywhere but on the focused field ends its edit.
  if (UiInputField* field = focused.Get(); field && handler != field) field->Unfocus();
  // Comes after the old field has lost its focus, so a field that takes focus on this press keeps
  // it.
  if (UiPointerHandler* h = HandlerOf(handler)) h->OnUiPointerDown(data);
  if (!finger.OverUi) OnUnhandledPointer.Raise(event);
}

void UiSystem::Move(Finger& finger, const PointerEvent& event) {
  const UiPointerData data = DataFor(finger, event);
  UiRect* hit = RaycastNow(event.Position);
  if (!finger.Down) {
    // Hover of the mouse between presses.
    finger.OverUi = hit != nullptr;
    SetHover(finger, FindHandler(hit, false), data);
    return;
  }
  SetHover(finger, FindHandler(hit, false), data);

  // The distance is measured from the press point, so slow movement adds up to a drag. A press
  // that hit no graphic does not start one.
  if (!finger.Dragging && finger.PressHit &&
      glm::length(event.Position - finger.PressPosition) >= DragThresholdPixels) {
    finger.Dragging = true;
    // Searched from the graphic that was pressed, not from the one now under the pointer, which
    // may already be a neighbour.
    Component* dragger = FindHandler(finger.PressHit.Get(), true);
    finger.Drag = Ref<Component>(dragger);
    Component* press = finger.Press.Get();
    if (dragger && press && dragger != press) {
      // The drag belongs to another handler (a scrolling list over a button): the press ends
      // without a click.
      if (UiPointerHandler* h = HandlerOf(press)) h->OnUiPointerUp(data);
      finger.Press.Reset();
    }
    if (UiPointerHandler* h = HandlerOf(dragger)) h->OnUiBeginDrag(data);
  }
  // The event that begins a drag also delivers its first OnUiDrag, so the movement up to the
  // threshold is not lost.
  if (finger.Dragging)
    if (UiPointerHandler* h = HandlerOf(finger.Drag.Get())) h->OnUiDrag(data);
  // While the finger is down this flag keeps its value from the press: a drag begun in the scene
  // stays unhandled even when it crosses a widget.
  if (!finger.OverUi) OnUnhandledPointer.Raise(event);
}

void UiSystem::Release(Finger& finger, const PointerEvent& event, bool allowClick) {
  // An up or cancel without a press has nothing to end, and raises no event.
  if (!finger.Down) return;
  const UiPointerData data = DataFor(finger, event);
  Component* press = finger.Press.Get();
  if (UiPointerHandler* h = HandlerOf(press)) {
    h->OnUiPointerUp(data);
    // The click needs the same handler under the pointer, not the same graphic, so releasing on
    // another part of the button counts. The active check comes after OnUiPointerUp, which may
    // have disabled it.
    if (allowClick && press->IsActiveAndEnabled() && FindHandler(RaycastNow(event.Position), false) == press)
      h->OnUiPointerClick(data);
  }
  if (finger.Dragging)
    if (UiPointerHandler* h = HandlerOf(finger.Drag.Get())) h->OnUiEndDrag(data);
  // Kept because the flag is overwritten below, while the last line must judge by where the press
  // began.
  const bool overUi = finger.OverUi;
  finger.Down = false;
  finger.Dragging = false;
  finger.Press.Reset();
  finger.Drag.Reset();
  finger.PressHit.Reset();
  // Touches leave with the finger; the mouse keeps hovering where it is.
  if (!allowClick || event.FingerId != 0) {
    SetHover(finger, nullptr, data);
    finger.OverUi = false;
  } else {
    UiRect* hit = RaycastNow(event.Position);
    SetHover(finger, FindHandler(hit, false), data);
    finger.OverUi = hit != nullptr;
  }
  if (!overUi) OnUnhandledPointer.Raise(event);
}

void UiSystem::CancelAllPointers() {
  for (Finger& finger : fingers) {
    // Reusing the last position gives the handlers a zero delta. The SetHover below then matters
    // for fingers that were hovering without a press.
    if (finger.Down) Release(finger, {finger.Id, finger.LastPosition, PointerPhase::Cancel}, false);
    SetHover(finger, nullptr, {});
  }
}

// --- Keyboard ----------------------------------------------------------------------------------------

void UiSystem::SetFocused(UiInputField* field) {
  UiInputField* previous = focused.Get();
  if (previous == field) return;
  // The new field is stored before the old one is told, so code run by Unfocus already sees the
  // new focus. Null clears the focus.
  focused = Ref<UiInputField>(field);
  if (previous) previous->Unfocus();
}

void UiSystem::SetExpanded(UiDropdown* dropdown) {
  UiDropdown* previous = expanded.Get();
  if (previous == dropdown) return;
  // Same order as for the focus, and opening one list hides the one open before.
  expanded = Ref<UiDropdown>(dropdown);
  if (previous) previous->Hide();
}

void UiSystem::InjectText(std::string_view utf8) {
  if (UiInputField* field = focused.Get()) field->InsertText(utf8);
}

void UiSystem::InjectKey(UiKey key) {
  if (UiInputField* field = focused.Get()) field->ApplyKey(key);
}

}  // namespace sj
