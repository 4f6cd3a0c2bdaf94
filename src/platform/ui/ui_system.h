// The scene's UI service: keeps the canvases laid out, routes pointers to the topmost widget under
// the finger, tells the game which presses began outside the UI and feeds the focused input field.
// It works the same headless; drawing happens through ImGui in a window only (ui_draw.h).
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/input/input_events.h"

namespace sj {

class UiCanvas;
class UiDropdown;
class UiInputField;
class UiRect;
struct KeyEvent;
struct UiPointerData;
enum class UiKey;

class UiSystem : public SceneModule {
 public:
  explicit UiSystem(Scene& scene);

  // The scene's UI service, or null when none was added.
  static UiSystem* Of(Scene& scene) { return scene.GetModule<UiSystem>(); }
  // Adds the service when missing and makes it the input module's UI consumer, so every pointer
  // passes the UI before the game. Call it while setting a scene up, not from inside a module's
  // frame phase (the module list must not grow while it is walked).
  static UiSystem& Ensure(Scene& scene);

  // --- Pointers --------------------------------------------------------------------------------
  // Routes one event: a down goes to the first handler at or above the topmost hit graphic,
  // which then owns the finger until it lifts or is cancelled; a click needs the lift over the
  // same handler. Fingers whose press began outside every widget go to OnUnhandledPointer
  // (down, moves, up and cancel), so the game can take them. Returns whether the finger's
  // press began over the UI (the UI owns the whole touch).
  bool InjectPointer(const PointerEvent& event);
  Event<const PointerEvent&> OnUnhandledPointer;
  // While the finger is down: whether its press began over the UI. While it is up: whether its
  // last position is over a UI graphic. Unknown fingers are not over the UI.
  bool IsPointerOverUi(int fingerId) const;
  // Whether a screen point (pixels, bottom-left origin) is over a graphic that takes pointers.
  bool IsScreenPointOverUi(const glm::vec2& screen);
  // The topmost graphic's rectangle under a screen point, or null (updates the layouts first).
  UiRect* Raycast(const glm::vec2& screen);
  // Lifts every finger without clicks (focus lost, scene change).
  void CancelAllPointers();
  // Pixels a finger moves before a press becomes a drag.
  float DragThresholdPixels = 10.f;

  // --- Keyboard for input fields -----------------------------------------------------------------
  // The window's keys reach it through WindowEvents: F1 toggles the debug overlays (development
  // builds); editing keys go to the focused field. Typed text comes through InjectText.
  void InjectText(std::string_view utf8);
  void InjectKey(UiKey key);
  UiInputField* FocusedInputField() const { return focused.Get(); }
  // Engine side: input fields report focus here.
  void SetFocused(UiInputField* field);
  UiDropdown* ExpandedDropdown() const { return expanded.Get(); }
  void SetExpanded(UiDropdown* dropdown);

  // --- Layout ------------------------------------------------------------------------------------
  // Updates every root canvas and sorts them into drawing order (bottom first).
  void UpdateLayouts();
  // As of the last UpdateLayouts (destroyed canvases leave it at the next one).
  const std::vector<UiCanvas*>& CanvasesInDrawOrder() const { return sorted; }

  void OnPreRenderPhase() override { UpdateLayouts(); }
  void OnQuitPhase() override { CancelAllPointers(); }

 private:
  struct Finger {
    int Id = 0;
    bool Down = false;
    bool OverUi = false;
    bool Dragging = false;
    glm::vec2 PressPosition{0.f};
    glm::vec2 LastPosition{0.f};
    Ref<UiRect> PressHit;
    Ref<Component> Press;
    Ref<Component> Drag;
    Ref<Component> Hover;
  };
  void OnKey(const KeyEvent& key);
  UiRect* RaycastNow(const glm::vec2& screen) const;
  Finger& FingerFor(int id);
  const Finger* FindFinger(int id) const;
  Component* FindHandler(UiRect* hit, bool wantsDrag) const;
  void SetHover(Finger& finger, Component* handler, const UiPointerData& data);
  void Release(Finger& finger, const PointerEvent& event, bool allowClick);
  UiPointerData DataFor(const Finger& finger, const PointerEvent& event) const;
  void Down(Finger& finger, const PointerEvent& event);
  void Move(Finger& finger, const PointerEvent& event);

  Scene& scene;
  std::vector<Finger> fingers;
  std::vector<UiCanvas*> sorted;
  Ref<UiInputField> focused;
  Ref<UiDropdown> expanded;
};

}  // namespace sj
