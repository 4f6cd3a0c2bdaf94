/*
 * Turns one finger's touch into a direction and moves the handle and background to match. UI
 * events enter through the OnUi methods, which drop fingers that do not own the stick and pass the
 * rest to the virtual PointerDown, PointerUp and Drag. Drag measures the offset from the
 * background's centre, lets HandleInput shape it, then places the handle from the result. Joystick
 * extends these steps with events, a moving background and a rest position. Start must capture the
 * built placement before a touch moves the background, so touches and Reset call EnsureStarted
 * first.
 */
#include "platform/ui/joystick.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_system.h"

namespace sj {

namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f};

// Guards the divisions by pixel scale and radius, which are zero in a rect without size.
bool HasArea(const glm::vec2& v) { return v.x > 0.f && v.y > 0.f; }

}  // namespace

// --- JoystickBase --------------------------------------------------------------------------------

void JoystickBase::SetHandleRange(float value) { handleRange = std::fabs(value); }

void JoystickBase::SetDeadZone(float value) { deadZone = std::fabs(value); }

void JoystickBase::OnCreated() {
  EnsureUiRect(Object());
  // Touches reach the joystick through the UI service; make sure it routes the input module.
  UiSystem::Ensure(GetScene());
}

// The first frame, a touch or Reset may come first, and whichever does runs Start. The flag is set
// before the call, so a nested call does nothing.
void JoystickBase::EnsureStarted() {
  if (started) return;
  started = true;
  Start();
}

void JoystickBase::Start() {
  // With a centre pivot, AnchoredPosition is the circle's centre, which BackgroundScreenCenter and
  // Drag rely on.
  if (UiRect* background = Background.Get()) background->Pivot = kCenter;
  if (UiRect* handle = Handle.Get()) {
    handle->SetAnchors(kCenter, kCenter);
    handle->Pivot = kCenter;
    handle->AnchoredPosition = glm::vec2(0.f);
  }
}

void JoystickBase::OnDisabled() {
  if (activeFinger < 0) return;
  // A joystick switched off mid-touch must not stay held; the UI's later lift of that finger is
  // then ignored.
  UiPointerData data;
  data.FingerId = activeFinger;
  data.Position = lastPointer;
  // Cleared before PointerUp, so listeners already see the joystick as free and a nested disable
  // returns early.
  activeFinger = -1;
  // During teardown PointerUp is skipped, so no listener is called and no other object is moved or
  // switched.
  if (GetScene().IsTearingDown()) {
    ZeroInput();
    return;
  }
  PointerUp(data);
}

void JoystickBase::OnUiPointerDown(const UiPointerData& data) {
  EnsureStarted();
  if (activeFinger >= 0) return;
  activeFinger = data.FingerId;
  lastPointer = data.Position;
  PointerDown(data);
}

void JoystickBase::OnUiDrag(const UiPointerData& data) {
  // The first test keeps an event with a negative finger id from matching the idle value -1.
  if (activeFinger < 0 || data.FingerId != activeFinger) return;
  lastPointer = data.Position;
  Drag(data.Position);
}

void JoystickBase::OnUiPointerUp(const UiPointerData& data) {
  if (activeFinger < 0 || data.FingerId != activeFinger) return;
  // Released before the handling runs, so a listener that switches the joystick off cannot end
  // the same touch twice.
  activeFinger = -1;
  PointerUp(data);
}

// A press counts as a drag to the same point, so a fixed stick pressed off centre gives a
// direction without waiting for movement.
void JoystickBase::PointerDown(const UiPointerData& data) { Drag(data.Position); }

void JoystickBase::PointerUp(const UiPointerData& /*data*/) { ZeroInput(); }

void JoystickBase::ZeroInput() {
  input = glm::vec2(0.f);
  if (UiRect* handle = Handle.Get()) handle->AnchoredPosition = glm::vec2(0.f);
}

void JoystickBase::SetBackgroundVisible(bool visible) {
  UiRect* background = Background.Get();
  if (!background || background->Object().ActiveSelf() == visible) return;
  background->Object().SetActive(visible);
}

// Computed from the area's rect and the background's anchored position, so a background moved just
// now counts at once. With the anchor point at pixel (540, 480), an anchored position of (100, 0)
// and a pixel scale of 2, the centre is (740, 480). This needs point anchors, as only AnchorMin is
// read.
glm::vec2 JoystickBase::BackgroundScreenCenter() const {
  const UiRect* area = Object().GetComponent<UiRect>();
  const UiRect* background = Background.Get();
  if (!area || !background) return glm::vec2(0.f);
  return area->ScreenRect().At(background->AnchorMin) +
         background->AnchoredPosition * area->PixelScale();
}

// The inverse of BackgroundScreenCenter: pixel (740, 480) with the anchor at (540, 480) and scale
// 2 gives (100, 0). Without a usable scale it returns zero.
glm::vec2 JoystickBase::ScreenPointToAnchoredPosition(const glm::vec2& screen) const {
  const UiRect* area = Object().GetComponent<UiRect>();
  const UiRect* background = Background.Get();
  if (!area || !background || !HasArea(area->PixelScale())) return glm::vec2(0.f);
  return (screen - area->ScreenRect().At(background->AnchorMin)) / area->PixelScale();
}

void JoystickBase::Drag(const glm::vec2& screenPosition) {
  const UiRect* area = Object().GetComponent<UiRect>();
  const UiRect* background = Background.Get();
  if (!area || !background) return;
  // SizeDelta is the full diameter because the background has point anchors: 300 gives a radius of
  // 150 canvas units, or 300 pixels at scale 2.
  const glm::vec2 radius = background->SizeDelta * 0.5f;
  const glm::vec2 radiusPixels = radius * area->PixelScale();
  if (!HasArea(radiusPixels)) return;

  input = (screenPosition - BackgroundScreenCenter()) / radiusPixels;
  // The locked axis is dropped before the length is taken, so the dead zone and the move threshold
  // see only the movement that counts.
  if (AxisOptions == JoystickAxis::Horizontal) input.y = 0.f;
  if (AxisOptions == JoystickAxis::Vertical) input.x = 0.f;
  const float magnitude = glm::length(input);
  const glm::vec2 normalised = magnitude > 0.f ? input / magnitude : glm::vec2(0.f);
  HandleInput(magnitude, normalised, radius);
  // Uses the input left by HandleInput, so the handle rests at the centre inside the dead zone and
  // stops at handleRange radii. An input of 0.5 with radius 150 and range 1 puts it 75 units out.
  if (UiRect* handle = Handle.Get()) handle->AnchoredPosition = input * radius * handleRange;
}

// The dead zone cuts without rescaling: with 0.2, a length of 0.2 gives zero and 0.21 stays 0.21.
// Lengths above 1 become the unit vector.
void JoystickBase::HandleInput(float magnitude, const glm::vec2& normalised,
                               const glm::vec2& /*radius*/) {
  if (magnitude <= deadZone) {
    input = glm::vec2(0.f);
    return;
  }
  if (magnitude > 1.f) input = normalised;
}

float JoystickBase::SnapFloat(float value, JoystickAxis snapAxis) const {
  if (value == 0.f) return value;
  const float sign = value > 0.f ? 1.f : -1.f;
  // With a single axis there is no sector to choose, so a non-zero value snaps to full deflection.
  if (AxisOptions != JoystickAxis::Both) return sign;
  // The angle from straight up picks the 45-degree sector: near the vertical axis the
  // horizontal component snaps to 0, near the horizontal axis the vertical one does.
  const float length = glm::length(input);
  // An input of (0.3, 0.9) lies about 18 degrees from up, so horizontal snaps to 0 and vertical to
  // 1. At (0.6, 0.6) the angle is 45 degrees and both become 1. The clamp keeps rounding from
  // pushing acos out of its domain.
  const float cosine = length > 0.f ? glm::clamp(input.y / length, -1.f, 1.f) : 1.f;
  const float angle = glm::degrees(std::acos(cosine));
  if (snapAxis == JoystickAxis::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.f : sign;
  return (angle > 67.5f && angle < 112.5f) ? 0.f : sign;
}

float JoystickBase::Horizontal() const {
  return SnapX ? SnapFloat(input.x, JoystickAxis::Horizontal) : input.x;
}

float JoystickBase::Vertical() const {
  return SnapY ? SnapFloat(input.y, JoystickAxis::Vertical) : input.y;
}

// --- Joystick ------------------------------------------------------------------------------------

void Joystick::SetMoveThreshold(float value) { moveThreshold = std::fabs(value); }

Transform* Joystick::JoystickCenter() const {
  SceneObject* center = joystickCenter.Get();
  return center ? &center->GetTransform() : nullptr;
}

// Null clears the centre. The background does not move now; the new rest position is used at the
// next lift or Reset.
void Joystick::SetJoystickCenter(Transform* center) {
  joystickCenter = Ref<SceneObject>(center ? &center->Object() : nullptr);
}

void Joystick::Start() {
  JoystickBase::Start();
  // Captured before SetMode, which in fixed mode writes fixedPosition back to the background.
  if (UiRect* background = Background.Get()) fixedPosition = background->AnchoredPosition;
  SetMode(mode);
}

void Joystick::SetMode(JoystickMode value) {
  mode = value;
  UiRect* background = Background.Get();
  if (!background) return;
  if (mode == JoystickMode::Fixed) {
    background->AnchoredPosition = fixedPosition;
    SetBackgroundVisible(true);
    return;
  }
  // A mode change during a touch keeps the background visible under the finger.
  SetBackgroundVisible(hasInputStarted || !HideBackgroundWhenIdle);
}

// The background moves under the finger before the base measures the drag, so floating and dynamic
// sticks start from zero input.
void Joystick::PointerDown(const UiPointerData& data) {
  OnInputStart.Raise(data.Position);
  hasInputStarted = true;
  if (mode != JoystickMode::Fixed) {
    if (UiRect* background = Background.Get())
      background->AnchoredPosition = ScreenPointToAnchoredPosition(data.Position);
    SetBackgroundVisible(true);
  }
  JoystickBase::PointerDown(data);
}

void Joystick::PointerUp(const UiPointerData& data) {
  OnInputEnd.Raise(data.Position);
  hasInputStarted = false;
  MoveBackgroundToCenter();
  if (mode != JoystickMode::Fixed && HideBackgroundWhenIdle) SetBackgroundVisible(false);
  // Comes last because it zeroes the input that OnInputEnd listeners may still read.
  JoystickBase::PointerUp(data);
}

// Past the threshold the background is pulled by the excess, leaving the finger on the threshold
// circle. With threshold 1, length 1.4 and radius 150 it moves 60 units. The base then limits the
// input itself.
void Joystick::HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& radius) {
  const float threshold = moveThreshold * MoveTresholdMultiplier;
  if (mode == JoystickMode::Dynamic && magnitude > threshold) {
    if (UiRect* background = Background.Get())
      background->AnchoredPosition += normalised * (magnitude - threshold) * radius;
  }
  JoystickBase::HandleInput(magnitude, normalised, radius);
}

void Joystick::MoveBackgroundToCenter() {
  UiRect* background = Background.Get();
  if (!background) return;
  const SceneObject* center = joystickCenter.Get();
  const UiRect* centerRect = center ? center->GetComponent<UiRect>() : nullptr;
  // A centre that is not on a canvas has no usable screen rect, so the fixed position serves
  // instead.
  if (centerRect && centerRect->Canvas()) {
    background->AnchoredPosition = ScreenPointToAnchoredPosition(centerRect->ScreenRect().Center());
    return;
  }
  background->AnchoredPosition = fixedPosition;
}

void Joystick::Reset() {
  // Must come before the background is moved, or Start would record the zeroed position as the
  // fixed one.
  EnsureStarted();
  if (UiRect* handle = Handle.Get()) handle->AnchoredPosition = glm::vec2(0.f);
  if (UiRect* background = Background.Get()) background->AnchoredPosition = glm::vec2(0.f);
  MoveBackgroundToCenter();
  input = glm::vec2(0.f);
}

// --- Widgets -------------------------------------------------------------------------------------

JoystickWidgets BuildJoystickWidgets(Scene& scene, Transform& parent,
                                     const JoystickLayout& layout) {
  JoystickWidgets widgets;
  SceneObject& area = scene.CreateObject("Joystick", &parent);
  UiRect& areaRect = EnsureUiRect(area);
  areaRect.SetAnchors(layout.AreaAnchorMin, layout.AreaAnchorMax);
  areaRect.Pivot = kCenter;
  // With no size of its own beyond the anchors, the area covers exactly the anchored part of the
  // parent.
  areaRect.SizeDelta = glm::vec2(0.f);
  areaRect.AnchoredPosition = glm::vec2(0.f);
  widgets.Area = &area;
  widgets.AreaImage = &area.AddComponent<UiImage>();
  widgets.AreaImage->Color = layout.AreaColor;

  // The handle hangs on the background and the background on the area, so moving the background
  // carries the handle along.
  SceneObject& background = scene.CreateObject("Background", &area.GetTransform());
  EnsureUiRect(background)
      .Place(layout.BackgroundAnchor, glm::vec2(layout.BackgroundDiameter),
             layout.BackgroundPosition);
  widgets.BackgroundImage = &background.AddComponent<UiImage>();
  widgets.BackgroundImage->Shape = UiImageShape::Ellipse;
  widgets.BackgroundImage->Color = layout.BackgroundColor;
  // Only the area decides where a touch may start, wherever the background has floated to.
  widgets.BackgroundImage->RaycastTarget = false;

  SceneObject& handle = scene.CreateObject("Handle", &background.GetTransform());
  EnsureUiRect(handle).Place(kCenter, glm::vec2(layout.HandleDiameter));
  widgets.HandleImage = &handle.AddComponent<UiImage>();
  widgets.HandleImage->Shape = UiImageShape::Ellipse;
  widgets.HandleImage->Color = layout.HandleColor;
  widgets.HandleImage->RaycastTarget = false;
  return widgets;
}

}  // namespace sj
