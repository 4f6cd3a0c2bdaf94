// A small fixture for the canvas tests: a headless scene with a portrait screen, the UI service,
// and builders for canvases, images, texts and buttons placed by anchors.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/input/input_events.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj::testing_ui {

// The scene lives inside the fixture, so each test gets its own canvases, fingers and focus, with
// nothing carried over from the one before.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    // The screen gets its size before the UI service and any canvas exist, so no layout sees
    // another size.
    SetScreen(1080, 1920);
    ui = &UiSystem::Ensure(scene);
  }

  void SetScreen(int width, int height) {
    Screen(scene).Width = width;
    Screen(scene).Height = height;
  }

  UiCanvas& MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
    SceneObject& o = scene.CreateObject(name);
    UiCanvas& canvas = o.AddComponent<UiCanvas>();
    canvas.SortOrder = sortOrder;
    return canvas;
  }

  // An element with a plain size at an anchor point of its parent.
  UiRect& MakeRect(Component& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 position = {0, 0}) {
    SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
    // The rect comes first, so the element is already placed when MakeImage or MakeButton adds its
    // components to the same object.
    UiRect& rect = EnsureUiRect(o);
    rect.Place(anchor, size, position);
    return rect;
  }

  UiImage& MakeImage(Component& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position = {0, 0}) {
    UiRect& rect = MakeRect(parent, name, anchor, size, position);
    return rect.Object().AddComponent<UiImage>();
  }

  UiButton& MakeButton(Component& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 position = {0, 0}) {
    UiImage& image = MakeImage(parent, name, anchor, size, position);
    UiButton& button = image.Object().AddComponent<UiButton>();
    // Without a fade the tint jumps to its target in one frame, so tests can compare colours
    // exactly.
    button.Colors.FadeDuration = 0.f;
    return button;
  }

  void Frame() { scene.RunFrame(1.f / 60.f); }

  // Goes straight to the UI service, past the input module, and returns true when the UI took the
  // event.
  bool Pointer(PointerPhase phase, glm::vec2 at, int finger = 0) {
    return ui->InjectPointer({finger, at, phase});
  }
  // Runs no frame between the two events, so clicks must work without one.
  void Click(glm::vec2 at, int finger = 0) {
    Pointer(PointerPhase::Down, at, finger);
    Pointer(PointerPhase::Up, at, finger);
  }

  Scene scene;
  // Set by the constructor and not owned here.
  UiSystem* ui = nullptr;
};

// Checks the four edges separately, so a failure names the edge that is off.
inline void ExpectBounds(const UiBounds& actual, glm::vec2 min, glm::vec2 max, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.Min.x, min.x, tolerance);
  EXPECT_NEAR(actual.Min.y, min.y, tolerance);
  EXPECT_NEAR(actual.Max.x, max.x, tolerance);
  EXPECT_NEAR(actual.Max.y, max.y, tolerance);
}

}  // namespace sj::testing_ui
