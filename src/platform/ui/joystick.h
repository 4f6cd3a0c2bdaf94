// On-screen joysticks drawn on the UI canvas: a touch area that takes the finger, a background
// circle and a handle. `FixedJoystick` stays where it is placed; `Joystick` also floats to the
// touch point or follows the finger, and reports the start and end of every touch (the player
// walks and reads its flick gestures through it; the start screen waits for its first touch).
//
// Rules:
// - The component sits on the touch area (a UiRect with a raycast-target graphic, see
//   BuildJoystickWidgets). Background is a direct child of the area with point anchors; Handle is
//   a child of Background anchored at its centre.
// - The first finger that goes down on the area owns the joystick until it lifts or is
//   cancelled; other fingers are ignored, and a cancel ends the touch like a lift.
// - Direction = the finger's offset from the background's centre divided by the background's
//   radius, zero up to the dead zone, normalised beyond length 1; y points up the screen.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

class Transform;
class UiImage;

enum class JoystickAxis { Both, Horizontal, Vertical };
// Fixed: the background stays put. Floating: it jumps to the touch-down point. Dynamic: floating,
// and it is pulled after a finger that moves past the move threshold.
enum class JoystickMode { Fixed, Floating, Dynamic };

// The package's joystick: a fixed stick with dead zone, axis options and snapping.
class JoystickBase : public Component, public UiPointerHandler {
 public:
  Ref<UiRect> Background;
  Ref<UiRect> Handle;
  JoystickAxis AxisOptions = JoystickAxis::Both;
  // Snapping turns an axis into -1, 0 or 1 (with Both: by the 45-degree sector of the input).
  bool SnapX = false;
  bool SnapY = false;

  // How far the handle travels, in radii of the background (negative values read as 0).
  float HandleRange() const { return handleRange; }
  void SetHandleRange(float value);
  // Input lengths up to this give zero (0..1).
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float value);

  float Horizontal() const;
  float Vertical() const;
  // (Horizontal, Vertical), each in -1..1.
  glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // The raw input before snapping.
  glm::vec2 Input() const { return input; }
  // The finger that owns the joystick, or -1.
  int ActiveFinger() const { return activeFinger; }
  bool IsHeld() const { return activeFinger >= 0; }

  // The background's centre in screen pixels (from the area's last layout).
  glm::vec2 BackgroundScreenCenter() const;
  // A screen point as an anchored position of the background (canvas units).
  glm::vec2 ScreenPointToAnchoredPosition(const glm::vec2& screen) const;

  void OnCreated() override;
  void OnFirstFrame() override { EnsureStarted(); }
  void OnDisabled() override;

  void OnUiPointerDown(const UiPointerData& data) final;
  void OnUiPointerUp(const UiPointerData& data) final;
  bool AcceptsDrag() const final { return true; }
  void OnUiDrag(const UiPointerData& data) final;

 protected:
  // The package's handling of a touch; derived joysticks extend it and call the base.
  virtual void PointerDown(const UiPointerData& data);
  virtual void PointerUp(const UiPointerData& data);
  // Turns the raw input (offset / radius) into the kept input: dead zone and normalisation.
  virtual void HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& radius);
  // Captures the placement set up by the builder, once, before the first touch.
  virtual void Start();
  void EnsureStarted();
  void Drag(const glm::vec2& screenPosition);
  void ZeroInput();
  void SetBackgroundVisible(bool visible);

  glm::vec2 input{0.f};

 private:
  float SnapFloat(float value, JoystickAxis snapAxis) const;

  float handleRange = 1.f;
  float deadZone = 0.f;
  int activeFinger = -1;
  glm::vec2 lastPointer{0.f};
  bool started = false;
};

// The package's fixed joystick, without additions.
class FixedJoystick : public JoystickBase {};

// The level's joystick: the package's variable joystick with the game's touch events, a rest
// position and a reset.
class Joystick : public JoystickBase {
 public:
  // Given the pointer's screen position in pixels. OnInputEnd is raised while Direction still
  // holds the last drag.
  Event<glm::vec2> OnInputStart;
  Event<glm::vec2> OnInputEnd;

  // Multiplies the move threshold in dynamic mode.
  float MoveTresholdMultiplier = 1.f;
  // Floating and dynamic joysticks hide their background between touches.
  bool HideBackgroundWhenIdle = true;

  JoystickMode Mode() const { return mode; }
  // Also places the background: at its fixed position and shown when fixed, hidden otherwise.
  void SetMode(JoystickMode value);
  // In radii of the background (negative values read as positive).
  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float value);

  // The rest position of the background: the centre of this object's UiRect. Without one (or
  // once it is gone) the background rests where the builder placed it.
  Transform* JoystickCenter() const;
  void SetJoystickCenter(Transform* center);

  // True between touch-down and touch-up.
  bool HasInputStarted() const { return hasInputStarted; }

  // Handle and background back to anchored zero, the background to its rest position, input zero.
  void Reset();

 protected:
  void PointerDown(const UiPointerData& data) override;
  void PointerUp(const UiPointerData& data) override;
  void HandleInput(float magnitude, const glm::vec2& normalised, const glm::vec2& radius) override;
  void Start() override;

 private:
  void MoveBackgroundToCenter();

  JoystickMode mode = JoystickMode::Fixed;
  float moveThreshold = 1.f;
  glm::vec2 fixedPosition{0.f};
  Ref<SceneObject> joystickCenter;
  bool hasInputStarted = false;
};

// What BuildJoystickWidgets makes, in canvas units of the parent.
struct JoystickLayout {
  // The touch area: anchors in the parent (the default covers the lower half).
  glm::vec2 AreaAnchorMin{0.f, 0.f};
  glm::vec2 AreaAnchorMax{1.f, 0.5f};
  // The background's anchor point in the area and its offset from it (the fixed position).
  glm::vec2 BackgroundAnchor{0.5f, 0.5f};
  glm::vec2 BackgroundPosition{0.f};
  float BackgroundDiameter = 300.f;
  float HandleDiameter = 130.f;
  glm::vec4 AreaColor{1.f, 1.f, 1.f, 0.f};  // transparent: it only catches the finger
  glm::vec4 BackgroundColor{1.f, 1.f, 1.f, 0.25f};
  glm::vec4 HandleColor{1.f, 1.f, 1.f, 0.7f};
};

// The scene objects of a joystick; the joystick component is added by the caller.
struct JoystickWidgets {
  SceneObject* Area = nullptr;
  UiImage* AreaImage = nullptr;
  UiImage* BackgroundImage = nullptr;
  UiImage* HandleImage = nullptr;
};

// Builds the area, background circle and handle under `parent` (a canvas or UI element).
JoystickWidgets BuildJoystickWidgets(Scene& scene, Transform& parent,
                                     const JoystickLayout& layout = {});

// Builds the widgets and adds a joystick of type T on the area, wired to them.
template <class T>
T& CreateJoystick(Scene& scene, Transform& parent, const JoystickLayout& layout = {}) {
  JoystickWidgets widgets = BuildJoystickWidgets(scene, parent, layout);
  T& joystick = widgets.Area->AddComponent<T>();
  joystick.Background = Ref<UiRect>(&widgets.BackgroundImage->Rect());
  joystick.Handle = Ref<UiRect>(&widgets.HandleImage->Rect());
  return joystick;
}

}  // namespace sj
