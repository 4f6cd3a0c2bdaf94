/*
 * Turns pointer, key and text calls into widget state, and that state into tints, anchors,
 * captions and events. Pointer handlers only keep counts or change values; the tint and press
 * scale follow later, when OnAfterFrame derives a state from those counts. Value changes go
 * through a setter that stores the result and refreshes the visuals before it raises the change
 * event, so a listener reads the new state. An open list and a focused field also register with
 * UiSystem and sign off when they close, end or are disabled.
 */
#include "platform/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace sj {

// --- Selectable --------------------------------------------------------------------------------------

void UiSelectable::OnCreated() { EnsureUiRect(Object()); }

// Falls back to a graphic on the same object, looked up on each call, so clearing or destroying
// TargetGraphic needs no extra handling.
UiGraphic* UiSelectable::Target() const {
  if (UiGraphic* g = TargetGraphic.Get()) return g;
  return GetComponent<UiGraphic>();
}

// A widget without a UiRect has no groups to ask, so its own flags decide.
bool UiSelectable::IsInteractable() const {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  const UiRect* rect = GetComponent<UiRect>();
  return !rect || rect->GroupsAllowInteraction();
}

// The order sets the priority: Disabled hides a held press, and Pressed wins over Highlighted. A
// lone finger that slides off while still down gives Normal, because IsPressed also needs a finger
// inside.
UiSelectionState UiSelectable::State() const {
  if (!IsInteractable()) return UiSelectionState::Disabled;
  if (IsPressed()) return UiSelectionState::Pressed;
  if (insideCount > 0) return UiSelectionState::Highlighted;
  return UiSelectionState::Normal;
}

// The first frame after creation or after a disable snaps to the state's look; later frames fade.
void UiSelectable::OnAfterFrame() { ApplyVisuals(!visualsStarted); }

void UiSelectable::ApplyVisuals(bool instant) {
  visualsStarted = true;
  const UiSelectionState state = State();
  const glm::vec4 wanted = state == UiSelectionState::Pressed       ? Colors.Pressed
                           : state == UiSelectionState::Highlighted ? Colors.Highlighted
                           : state == UiSelectionState::Disabled    ? Colors.Disabled
                                                                    : Colors.Normal;
  // A new target restarts the fade from the tint now on screen, so a change in mid-fade doesn't
  // jump. While the target stays the same, the elapsed time keeps growing.
  if (wanted != fadeTo) {
    fadeFrom = shownTint;
    fadeTo = wanted;
    fadeElapsed = 0.f;
  }
  // Real time, so a paused or slowed game still answers the finger at once.
  const float dt = GetTime().UnscaledDeltaTime();
  fadeElapsed += dt;
  // With a FadeDuration of 0.1 and 0.025 s elapsed, t is 0.25, a quarter of the way. A zero
  // duration takes the first branch and so never divides.
  const float t = instant || Colors.FadeDuration <= 0.f
                      ? 1.f
                      : std::min(1.f, fadeElapsed / Colors.FadeDuration);
  shownTint = fadeFrom + (fadeTo - fadeFrom) * t;
  if (UiGraphic* g = Target()) g->Tint = shownTint;

  if (UiRect* rect = GetComponent<UiRect>()) {
    const float target = state == UiSelectionState::Pressed ? PressedScale : 1.f;
    // Closes a share of the remaining gap each frame: at 60 frames a second k is 0.5, so half of
    // it. The cap at 1 keeps a long frame from overshooting.
    const float k = instant ? 1.f : std::min(1.f, dt * 30.f);
    rect->FeedbackScale += (target - rect->FeedbackScale) * k;
    // Easing by shares only creeps towards the target, so the last thousandth is snapped.
    if (std::abs(rect->FeedbackScale - target) < 1e-3f) rect->FeedbackScale = target;
  }
}

// Clears the counts so that a press or hover from before the disable can't show up after it. An up
// or exit that still arrives later is held at zero by the handlers below.
void UiSelectable::OnDisabled() {
  pressCount = 0;
  insideCount = 0;
  shownTint = fadeFrom = fadeTo = Colors.Normal;
  if (UiGraphic* g = Target()) g->Tint = Colors.Normal;
  if (UiRect* rect = GetComponent<UiRect>()) rect->FeedbackScale = 1.f;
  visualsStarted = false;
}

void UiSelectable::OnUiPointerDown(const UiPointerData&) {
  // A down is counted only while interactable, but an up always subtracts, hence the floor at zero
  // there.
  if (IsInteractable()) ++pressCount;
}
void UiSelectable::OnUiPointerUp(const UiPointerData&) { pressCount = std::max(0, pressCount - 1); }
void UiSelectable::OnUiPointerEnter(const UiPointerData&) { ++insideCount; }
void UiSelectable::OnUiPointerExit(const UiPointerData&) { insideCount = std::max(0, insideCount - 1); }

// --- Button ------------------------------------------------------------------------------------------

void UiButton::OnUiPointerClick(const UiPointerData&) { Press(); }

// Shared by pointer clicks and calls from code, so both obey the same interactable check.
void UiButton::Press() {
  if (IsInteractable()) OnClick.Raise();
}

// --- Slider ------------------------------------------------------------------------------------------

void UiSlider::OnCreated() {
  UiSelectable::OnCreated();
  // Places fill and handle for the initial value. Afterwards only Set does this, so a changed
  // Direction or FillRect shows at the next set.
  UpdateVisuals();
}

float UiSlider::NormalizedValue() const {
  // An empty range reads as 0 instead of dividing by zero.
  if (maxValue - minValue <= 0.f) return 0.f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void UiSlider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
void UiSlider::SetValue(float v) { Set(v, true); }
void UiSlider::SetValueWithoutNotify(float v) { Set(v, false); }

void UiSlider::SetRange(float min, float max) {
  if (max < min) std::swap(min, max);
  minValue = min;
  maxValue = max;
  Set(value, true);
}

void UiSlider::Set(float v, bool notify) {
  // Must come before the clamp, since NaN fails every comparison and would pass through it.
  // Infinities also become the minimum.
  if (!std::isfinite(v)) v = minValue;
  v = std::clamp(v, minValue, maxValue);
  if (WholeNumbers) v = std::round(v);
  const bool moved = v != value;
  value = v;
  // Runs even when the value didn't move, because the range may have changed and with it the
  // normalized position.
  UpdateVisuals();
  if (moved && notify) OnValueChanged.Raise(value);
}

void UiSlider::UpdateVisuals() {
  const bool horizontal =
      Direction == UiSliderDirection::LeftToRight || Direction == UiSliderDirection::RightToLeft;
  // Anchors and screen points grow rightwards and upwards, so the directions that start at the
  // right or top are the mirrored ones.
  const bool reversed =
      Direction == UiSliderDirection::RightToLeft || Direction == UiSliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  const int other = 1 - axis;
  const float t = NormalizedValue();
  if (UiRect* fill = FillRect.Get()) {
    fill->AnchorMin[other] = 0.f;
    fill->AnchorMax[other] = 1.f;
    // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the handle then sits at
    // 0.25 or 0.75. Across the slider both stretch over the full parent.
    fill->AnchorMin[axis] = reversed ? 1.f - t : 0.f;
    fill->AnchorMax[axis] = reversed ? 1.f : t;
  }
  if (UiRect* handle = HandleRect.Get()) {
    handle->AnchorMin[other] = 0.f;
    handle->AnchorMax[other] = 1.f;
    handle->AnchorMin[axis] = handle->AnchorMax[axis] = reversed ? 1.f - t : t;
  }
}

void UiSlider::SetFromPointer(const glm::vec2& screen) {
  // The area the handle or fill slides in is their parent; the slider's own box otherwise.
  const UiRect* area = GetComponent<UiRect>();
  // The handle wins over the fill. Measuring against the moving piece itself would shift the scale
  // as the value changes.
  const UiRect* moving = HandleRect.Get() ? HandleRect.Get() : FillRect.Get();
  if (moving && moving->GetTransform().Parent())
    if (auto* parent = moving->GetTransform().Parent()->Object().GetComponent<UiRect>()) area = parent;
  if (!area) return;
  const bool horizontal =
      Direction == UiSliderDirection::LeftToRight || Direction == UiSliderDirection::RightToLeft;
  const bool reversed =
      Direction == UiSliderDirection::RightToLeft || Direction == UiSliderDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  const UiBounds& box = area->ScreenRect();
  const float size = box.Size()[axis];
  // An area without extent along the axis can't give a position, so the value stays.
  if (size <= 0.f) return;
  // For a box starting at 100 and 200 wide, a finger at 150 gives 0.25, or 0.75 reversed. Points
  // beyond the ends are clamped, so a drag may leave the box.
  float t = std::clamp((screen[axis] - box.Min[axis]) / size, 0.f, 1.f);
  if (reversed) t = 1.f - t;
  SetNormalizedValue(t);
}

void UiSlider::OnUiPointerDown(const UiPointerData& data) {
  UiSelectable::OnUiPointerDown(data);
  // Jumps to the finger on the press itself, before any drag threshold is passed.
  if (IsInteractable()) SetFromPointer(data.Position);
}

void UiSlider::OnUiDrag(const UiPointerData& data) {
  if (IsInteractable()) SetFromPointer(data.Position);
}

// --- Toggle ------------------------------------------------------------------------------------------

void UiToggle::OnCreated() {
  UiSelectable::OnCreated();
  UpdateGraphic();
}

void UiToggle::SetIsOn(bool value) {
  // Setting the same state raises nothing, so two toggles that set each other from their events
  // come to rest.
  if (value == isOn) return;
  isOn = value;
  UpdateGraphic();
  OnValueChanged.Raise(isOn);
}

void UiToggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  UpdateGraphic();
}

void UiToggle::UpdateGraphic() {
  if (UiGraphic* g = Graphic.Get()) g->SetEnabled(isOn);
}

void UiToggle::OnUiPointerClick(const UiPointerData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

// --- Dropdown ----------------------------------------------------------------------------------------

void UiDropdown::ClearOptions() {
  options.clear();
  // Must precede RefreshCaption, which would otherwise index the emptied list. No OnValueChanged
  // is raised.
  value = -1;
  RefreshCaption();
}

void UiDropdown::AddOption(std::string text) {
  // Adding never selects: with value at -1 the caption stays empty.
  options.push_back(std::move(text));
  RefreshCaption();
}

void UiDropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  RefreshCaption();
}

void UiDropdown::SetValue(int index) {
  if (index < 0 || index >= static_cast<int>(options.size())) index = -1;
  const bool changed = index != value;
  value = index;
  RefreshCaption();
  if (changed) OnValueChanged.Raise(value);
}

void UiDropdown::SetValueWithoutNotify(int index) {
  if (index < 0 || index >= static_cast<int>(options.size())) index = -1;
  value = index;
  RefreshCaption();
}

// Relies on value being -1 or a valid index, which the setters and ClearOptions maintain.
void UiDropdown::RefreshCaption() {
  if (UiText* caption = CaptionText.Get())
    caption->SetText(value >= 0 ? std::string_view(options[value]) : std::string_view());
}

void UiDropdown::Show() {
  if (!IsInteractable() || expanded) return;
  expanded = true;
  if (UiSystem* ui = UiSystem::Of(GetScene())) ui->SetExpanded(this);
}

void UiDropdown::Hide() {
  if (!expanded) return;
  expanded = false;
  // Signs off only if the service still points here, so closing this list can't clear another
  // one's registration.
  if (UiSystem* ui = UiSystem::Of(GetScene()); ui && ui->ExpandedDropdown() == this)
    ui->SetExpanded(nullptr);
}

// Option 0 is at the top either way. With a box from y 300 to 360 and 90 pixel rows, three options
// need 270 and fit below, option 0 at 210 to 300. Four need 360, so the list goes above with its
// top at 720 and option 0 at 630 to 720.
UiBounds UiDropdown::OptionScreenRect(int index) const {
  const UiRect* rect = GetComponent<UiRect>();
  if (!expanded || !rect || index < 0 || index >= static_cast<int>(options.size())) return {};
  const UiBounds& box = rect->ScreenRect();
  const float h = OptionHeight * rect->PixelScale().y;
  const float n = static_cast<float>(options.size());
  // Below the box, or above it when the list would leave the screen.
  const bool above = box.Min.y - h * n < 0.f;
  const float top = above ? box.Max.y + h * n : box.Min.y;
  const float i = static_cast<float>(index);
  return {{box.Min.x, top - (i + 1.f) * h}, {box.Max.x, top - i * h}};
}

bool UiDropdown::HandleListPress(const glm::vec2& screen) {
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    if (!OptionScreenRect(i).Contains(screen)) continue;
    // Closing comes after the hit test, since a closed list has only empty rectangles, and before
    // SetValue, so listeners find the list closed.
    Hide();
    SetValue(i);
    return true;
  }
  Hide();
  // A press outside the options is also reported as taken; it closes the list and leaves the value
  // alone.
  return true;
}

void UiDropdown::OnDisabled() {
  UiSelectable::OnDisabled();
  Hide();
}

void UiDropdown::OnUiPointerClick(const UiPointerData&) {
  if (!IsInteractable()) return;
  if (expanded)
    Hide();
  else
    Show();
}

// --- Input field -------------------------------------------------------------------------------------

namespace {

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    // DecodeUtf8 moves i past the code point it reads, which is what advances this loop.
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. After a two-byte character
// at the start, offset 2 goes to 1, then 0.
std::size_t PreviousCodePoint(const std::string& s, std::size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  return at;
}

std::size_t NextCodePoint(const std::string& s, std::size_t at) {
  if (at >= s.size()) return s.size();
  DecodeUtf8(s, at);
  return at;
}

}  // namespace

void UiInputField::OnCreated() {
  UiSelectable::OnCreated();
  RefreshTexts();
}

// Judges the input as if inserted at the caret, so the current text and caret matter. A number
// field takes a minus only at offset 0 before any accepted character, and a decimal field one
// point in all: ".2" typed at the end of "1.5" yields "2".
std::string UiInputField::Filter(std::string_view input) const {
  std::string out;
  bool hasSign = text.find('-') != std::string::npos;
  bool hasPoint = text.find('.') != std::string::npos;
  std::size_t position = caret;
  for (std::size_t i = 0; i < input.size();) {
    const std::size_t start = i;
    const std::uint32_t cp = DecodeUtf8(input, i);
    // Drops control characters for every content type, so pasted line breaks and tabs don't get
    // in.
    if (cp < 0x20 || cp == 0x7F) continue;
    if (ContentType != UiInputContent::Standard) {
      const bool digit = cp >= '0' && cp <= '9';
      const bool sign = cp == '-' && !hasSign && position == 0 && out.empty();
      const bool point = ContentType == UiInputContent::DecimalNumber && cp == '.' && !hasPoint;
      if (!digit && !sign && !point) continue;
      hasSign = hasSign || sign;
      hasPoint = hasPoint || point;
    }
    out.append(input.substr(start, i - start));
  }
  return out;
}

void UiInputField::InsertText(std::string_view utf8) {
  if (!focused) return;
  std::string add = Filter(utf8);
  if (CharacterLimit > 0) {
    // Capping the count at the limit keeps the unsigned subtraction from wrapping when the text is
    // already longer. With a limit of 5 and 4 code points present, "abc" is cut to "a".
    const std::size_t room = static_cast<std::size_t>(CharacterLimit) -
                             std::min<std::size_t>(CodePoints(text), CharacterLimit);
    std::size_t cut = 0;
    // Counts code points but advances in bytes, so the cut never splits a character.
    for (std::size_t n = 0; cut < add.size() && n < room; ++n) DecodeUtf8(add, cut);
    add.resize(cut);
  }
  if (add.empty()) return;
  text.insert(caret, add);
  caret += add.size();
  RefreshTexts();
  OnValueChanged.Raise(text);
}

// The caret is a byte offset that must stay on a code point boundary, so moves and erasures go by
// whole characters. Keys with nothing to erase raise no event.
void UiInputField::ApplyKey(UiKey key) {
  if (!focused) return;
  switch (key) {
    case UiKey::Backspace: {
      if (caret == 0) return;
      const std::size_t from = PreviousCodePoint(text, caret);
      text.erase(from, caret - from);
      caret = from;
      RefreshTexts();
      OnValueChanged.Raise(text);
      return;
    }
    case UiKey::Delete: {
      if (caret >= text.size()) return;
      text.erase(caret, NextCodePoint(text, caret) - caret);
      RefreshTexts();
      OnValueChanged.Raise(text);
      return;
    }
    case UiKey::Left: caret = PreviousCodePoint(text, caret); return;
    case UiKey::Right: caret = NextCodePoint(text, caret); return;
    case UiKey::Home: caret = 0; return;
    case UiKey::End: caret = text.size(); return;
    case UiKey::Enter:
    // Both keys end the edit and keep the text; Escape restores nothing.
    case UiKey::Escape: Unfocus(); return;
  }
}

void UiInputField::SetTextWithoutNotify(std::string_view value) {
  // Filter against an empty field so the content rules apply to the whole new text.
  text.clear();
  caret = 0;
  text = Filter(value);
  if (CharacterLimit > 0) {
    std::size_t cut = 0;
    for (int n = 0; cut < text.size() && n < CharacterLimit; ++n) DecodeUtf8(text, cut);
    text.resize(cut);
  }
  caret = text.size();
  RefreshTexts();
}

void UiInputField::SetText(std::string_view value) {
  const std::string before = text;
  SetTextWithoutNotify(value);
  // Compares the filtered result, so setting "12a" on an integer field that holds "12" raises
  // nothing.
  if (text != before) OnValueChanged.Raise(text);
}

void UiInputField::RefreshTexts() {
  if (UiText* t = TextComponent.Get()) t->SetText(text);
  if (UiText* p = Placeholder.Get()) p->SetEnabled(text.empty());
}

void UiInputField::Focus() {
  if (focused || !IsInteractable()) return;
  focused = true;
  caret = text.size();
  if (UiSystem* ui = UiSystem::Of(GetScene())) ui->SetFocused(this);
}

void UiInputField::Unfocus() {
  if (!focused) return;
  // Cleared first, so a nested Unfocus returns at once and OnEndEdit is raised once per edit.
  focused = false;
  if (UiSystem* ui = UiSystem::Of(GetScene()); ui && ui->FocusedInputField() == this)
    ui->SetFocused(nullptr);
  OnEndEdit.Raise(text);
}

void UiInputField::OnDisabled() {
  UiSelectable::OnDisabled();
  // Disabling a focused field therefore also raises OnEndEdit.
  Unfocus();
}

void UiInputField::OnUiPointerClick(const UiPointerData&) { Focus(); }

}  // namespace sj
