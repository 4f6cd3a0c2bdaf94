// The widget kit the screen layouts of content/screens/ are built with: a label, a button with
// its lip, a title, a dark card, a full-screen panel, and the skin tag that paints a graphic. It
// sits on the canvas pieces of platform/ui/ui_pieces.h and takes its colours from the palette.
#pragma once

#include <functional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/screens/palette.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_rect.h"

namespace sj {

class Component;
class SkinSetter;
class SkinTag;
class Transform;
class UiButton;
class UiGraphic;
class UiImage;
class UiText;

namespace widgets {

// How a label's words look. The defaults are a white text with no outline, centred.
struct TextLook {
  float Size = 40.f;
  glm::vec4 Colour = palette::White;
  float Outline = 0.f;  // width; 0 draws none
  glm::vec4 OutlineColour = palette::Black;
  bool OutlineFollowsSkin = false;  // the skin's "TextOutline" paints the outline
  UiAlignment Alignment = UiAlignment::MiddleCenter;
  glm::vec4 Insets{0.f};  // from the parent's edges: left, bottom, right, top
};

// A bold text filling its parent less the look's insets; it takes no presses.
UiText& Label(Scene& scene, Transform& parent, const char* name, std::string_view text,
              const TextLook& look);
UiText& Label(Scene& scene, Component& parent, const char* name, std::string_view text,
              const TextLook& look);

// The label's words come from the language table under `key` (the text given shows until a
// table is loaded).
UiText& Localize(UiText& label, const char* key);

// A big title across a screen, `y` from its top edge, with an outline of the palette's ink that
// the skin's "TextOutline" paints: readable over any arena.
UiText& Title(Scene& scene, Component& parent, std::string_view text, float size, glm::vec4 colour,
              float y);

// How a button's face looks and acts.
struct ButtonLook {
  glm::vec4 Face = palette::White;
  glm::vec4 Lip = palette::Shadow;  // drawn LipDepth below the face
  float LipDepth = 0.f;
  float Radius = -1.f;  // corners; below 0 half the height, a pill
  float PressedScale = 1.f;
  bool Clicks = false;  // plays the click sound when pressed
  TextLook Text{};      // its label's
};

// A face that takes presses with a UiButton on it, and a label "Label" showing `text` unless that
// is null. `onClick` runs after the click sound.
UiButton& Button(Scene& scene, Transform& parent, const char* name, const char* text,
                 glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const ButtonLook& look,
                 std::function<void()> onClick = {});

// The label a Button made.
UiText& ButtonLabel(UiButton& button);

// The dark rounded card behind white words; the skin's "Panel" paints it.
UiImage& Card(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
              float radius, glm::vec2 position = {0, 0}, glm::vec4 colour = palette::Card);
UiImage& Card(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
              float radius, glm::vec2 position = {0, 0}, glm::vec4 colour = palette::Card);

// The skin's colour `tag` paints the graphic (an image or a text).
SkinSetter& PaintedBy(UiGraphic& graphic, const SkinTag& tag);

// A screen of type Panel over the whole of its parent; the caller sets its settings.
template <class Panel>
Panel& FullScreen(Scene& scene, Transform& parent, const char* name) {
  SceneObject& object = scene.CreateObject(name, &parent);
  EnsureUiRect(object).Stretch();
  return object.AddComponent<Panel>();
}

}  // namespace widgets
}  // namespace sj
