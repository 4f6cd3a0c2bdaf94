// The interactive widgets of the canvas (buttons, sliders, toggles, drop-downs, input fields) and
// UiPointerEvents for screens that only want raw presses. UiSystem calls the first handler at or
// above the hit graphic; selectables tint their target graphic by state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {

// What a handler hears about one finger.
struct UiPointerData {
  int FingerId = 0;
  glm::vec2 Position{0.f};       // pixels, bottom-left origin
  glm::vec2 PressPosition{0.f};  // where the finger went down
  glm::vec2 Delta{0.f};          // movement since the last event of this finger
};

// Implemented by components that take pointers. UiSystem calls these; a handler found for a
// press keeps receiving that finger until it lifts or is cancelled.
class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;
  virtual void OnUiPointerDown(const UiPointerData& /*data*/) {}
  // Always follows a down on the same handler: on lift, on cancel, or when a drag is taken
  // over by another handler (no click then).
  virtual void OnUiPointerUp(const UiPointerData& /*data*/) {}
  // A down and an up both on this handler.
  virtual void OnUiPointerClick(const UiPointerData& /*data*/) {}
  virtual void OnUiPointerEnter(const UiPointerData& /*data*/) {}
  virtual void OnUiPointerExit(const UiPointerData& /*data*/) {}
  // Handlers that want drags get them once the finger moves past the drag threshold.
  virtual bool AcceptsDrag() const { return false; }
  virtual void OnUiBeginDrag(const UiPointerData& /*data*/) {}
  virtual void OnUiDrag(const UiPointerData& /*data*/) {}
  virtual void OnUiEndDrag(const UiPointerData& /*data*/) {}
};

// Raw pointer events as multicast events, for screens and hold areas set up in code.
class UiPointerEvents : public Component, public UiPointerHandler {
 public:
  Event<const UiPointerData&> OnPointerDown;
  Event<const UiPointerData&> OnPointerUp;
  Event<const UiPointerData&> OnClick;
  Event<const UiPointerData&> OnBeginDrag;
  Event<const UiPointerData&> OnDrag;
  Event<const UiPointerData&> OnEndDrag;
  bool TakesDrags = false;

  void OnCreated() override { EnsureUiRect(Object()); }
  void OnUiPointerDown(const UiPointerData& d) override { OnPointerDown.Raise(d); }
  void OnUiPointerUp(const UiPointerData& d) override { OnPointerUp.Raise(d); }
  void OnUiPointerClick(const UiPointerData& d) override { OnClick.Raise(d); }
  bool AcceptsDrag() const override { return TakesDrags; }
  void OnUiBeginDrag(const UiPointerData& d) override { OnBeginDrag.Raise(d); }
  void OnUiDrag(const UiPointerData& d) override { OnDrag.Raise(d); }
  void OnUiEndDrag(const UiPointerData& d) override { OnEndDrag.Raise(d); }
};

// Tint colours of a selectable's states; they multiply the target graphic's colour.
struct UiColorBlock {
  glm::vec4 Normal{1.f};
  glm::vec4 Highlighted{0.96f, 0.96f, 0.96f, 1.f};
  glm::vec4 Pressed{0.78f, 0.78f, 0.78f, 1.f};
  glm::vec4 Disabled{0.78f, 0.78f, 0.78f, 0.5f};
  // Real seconds of the cross-fade between states (0: instant).
  float FadeDuration = 0.1f;
};

enum class UiSelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the interactive widgets: interactable flag, state tint, pointer bookkeeping.
class UiSelectable : public Component, public UiPointerHandler {
 public:
  bool Interactable = true;
  // The graphic that gets the state tint (the widget's own image when empty).
  Ref<UiGraphic> TargetGraphic;
  UiColorBlock Colors;
  // Scale of the widget while pressed (1: none); hyper-casual buttons squash a little.
  float PressedScale = 1.f;

  // Interactable, enabled, and every canvas group above allows interaction.
  bool IsInteractable() const;
  UiSelectionState State() const;
  bool IsPressed() const { return pressCount > 0 && insideCount > 0; }

  void OnCreated() override;
  void OnDisabled() override;
  void OnAfterFrame() override;

  void OnUiPointerDown(const UiPointerData& data) override;
  void OnUiPointerUp(const UiPointerData& data) override;
  void OnUiPointerEnter(const UiPointerData& data) override;
  void OnUiPointerExit(const UiPointerData& data) override;

 protected:
  UiGraphic* Target() const;

 private:
  void ApplyVisuals(bool instant);
  int pressCount = 0;
  int insideCount = 0;
  glm::vec4 shownTint{1.f};
  glm::vec4 fadeFrom{1.f};
  glm::vec4 fadeTo{1.f};
  float fadeElapsed = 0.f;
  bool visualsStarted = false;
};

class UiButton : public UiSelectable {
 public:
  Event<> OnClick;
  void OnUiPointerClick(const UiPointerData& data) override;
  // Clicks it as a press would (keyboard, tests, scripted play).
  void Press();
};

enum class UiSliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue shown by a fill rectangle and a handle; pressing or
// dragging on it sets the value from the pointer.
class UiSlider : public UiSelectable {
 public:
  Event<float> OnValueChanged;
  // Its anchors follow the value: it spans from the start to the value.
  Ref<UiRect> FillRect;
  // Its anchors sit at the value.
  Ref<UiRect> HandleRect;
  UiSliderDirection Direction = UiSliderDirection::LeftToRight;
  bool WholeNumbers = false;

  float Value() const { return value; }
  // Clamped (and rounded with WholeNumbers); raises OnValueChanged when it moved.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  void SetRange(float min, float max);
  // Value as 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnCreated() override;
  void OnUiPointerDown(const UiPointerData& data) override;
  bool AcceptsDrag() const override { return true; }
  void OnUiDrag(const UiPointerData& data) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const glm::vec2& screen);
  float value = 0.f;
  float minValue = 0.f;
  float maxValue = 1.f;
};

// An on/off switch; its Graphic (a check mark or knob) shows while it is on.
class UiToggle : public UiSelectable {
 public:
  Event<bool> OnValueChanged;
  Ref<UiGraphic> Graphic;

  bool IsOn() const { return isOn; }
  // Raises OnValueChanged when the state changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void OnCreated() override;
  void OnUiPointerClick(const UiPointerData& data) override;

 private:
  void UpdateGraphic();
  bool isOn = false;
};

// A list of text options with one selected; clicking opens the list over everything, a click
// on an option selects it, a click anywhere else closes it.
class UiDropdown : public UiSelectable {
 public:
  Event<int> OnValueChanged;
  // Shows the selected option's text.
  Ref<UiText> CaptionText;
  // Look of the open list (canvas units and colours).
  float OptionHeight = 90.f;
  glm::vec4 ListColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 OptionTextColor{0.15f, 0.15f, 0.2f, 1.f};
  glm::vec4 SelectedColor{0.85f, 0.92f, 1.f, 1.f};

  const std::vector<std::string>& Options() const { return options; }
  void ClearOptions();
  void AddOption(std::string text);
  void AddOptions(const std::vector<std::string>& texts);
  // Selected index, -1 when none.
  int Value() const { return value; }
  // Raises OnValueChanged when the index changes; out-of-range values select nothing (-1).
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  bool IsExpanded() const { return expanded; }
  void Show();
  void Hide();
  // The open list's option rectangles, in screen pixels (empty when closed or not laid out).
  UiBounds OptionScreenRect(int index) const;
  // Engine side: UiSystem hands clicks to the open list first.
  bool HandleListPress(const glm::vec2& screen);

  void OnDisabled() override;
  void OnUiPointerClick(const UiPointerData& data) override;

 private:
  void RefreshCaption();
  std::vector<std::string> options;
  int value = -1;
  bool expanded = false;
};

enum class UiInputContent { Standard, IntegerNumber, DecimalNumber };
enum class UiKey { Backspace, Enter, Escape, Delete, Left, Right, Home, End };

// A one-line text box. A click focuses it; typed text arrives through UiSystem::InjectText and
// InjectKey (the window forwards the keyboard); Enter or a press elsewhere ends the edit.
class UiInputField : public UiSelectable {
 public:
  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;
  // Shows the text; the placeholder shows while the text is empty.
  Ref<UiText> TextComponent;
  Ref<UiText> Placeholder;
  UiInputContent ContentType = UiInputContent::Standard;
  // Longest text in code points (0: no limit).
  int CharacterLimit = 0;
  glm::vec4 CaretColor{0.1f, 0.1f, 0.15f, 1.f};

  const std::string& Text() const { return text; }
  // Raises OnValueChanged when it changes (after the content filter and the limit).
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  bool IsFocused() const { return focused; }
  void Focus();
  // Ends the edit and raises OnEndEdit.
  void Unfocus();
  // Byte offset of the caret in the text.
  std::size_t CaretPosition() const { return caret; }

  // Engine side: typed input while focused.
  void InsertText(std::string_view utf8);
  void ApplyKey(UiKey key);

  void OnCreated() override;
  void OnDisabled() override;
  void OnUiPointerClick(const UiPointerData& data) override;

 private:
  std::string Filter(std::string_view input) const;
  void RefreshTexts();
  std::string text;
  std::size_t caret = 0;
  bool focused = false;
};

}  // namespace sj
