#include "content/screens/skin_selector_screen.h"

#include "content/screens/palette.h"
#include "content/screens/widgets.h"
#include "game/skins/skin_selector_behaviour.h"
#include "game/skins/skin_tag.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

const SkinTag kButton("Button", SkinTagType::Color);
const SkinTag kButtonText("ButtonText", SkinTagType::Color);
const SkinTag kPanel("SliderBackground", SkinTagType::Color);

constexpr float kRadius = 24.f;
// Over the game's screens and coin screens (30), under the creator (44, 45): a tester's strip
// that the level pill and the coin counter must not cover.
constexpr int kSelectorSortOrder = 40;
// The strip's centre below the top edge: under the row of the level and the coins.
constexpr float kStripY = -330.f;

// A rounded box that takes presses, in the colour of the skin's `tag`.
UiImage& PaintedBox(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 at, const SkinTag& tag) {
  UiImage& image = sj::Box(scene, parent, name, anchor, size, palette::White, kRadius, at);
  image.RaycastTarget = true;
  widgets::PaintedBy(image, tag);
  return image;
}

template <class Action>
void Button(Scene& scene, Transform& strip, const char* name, const char* text, glm::vec2 size, glm::vec2 at,
            SkinSelectorBehaviour& selector, Action action) {
  Ref<SkinSelectorBehaviour> target(&selector);
  UiButton& button = widgets::Button(scene, strip, name, text, {0.5f, 0.5f}, size, at,
                                     {.Radius = kRadius, .Text = {.Size = 40.f}}, [target, action] {
                                       if (SkinSelectorBehaviour* s = target.Get()) (s->*action)();
                                     });
  widgets::PaintedBy(*button.Object().GetComponent<UiImage>(), kButton);
  widgets::PaintedBy(widgets::ButtonLabel(button), kButtonText);
}

}  // namespace

SkinSelectorBehaviour& BuildSkinSelectorScreen(Scene& scene) {
  SceneObject& root = scene.CreateObject("Skin Selector Screen");
  root.AddComponent<UiCanvas>().SortOrder = kSelectorSortOrder;
  UiImage& strip =
      PaintedBox(scene, root.GetTransform(), "Strip", {0.5f, 1.f}, {1040.f, 250.f}, {0.f, kStripY}, kPanel);
  Transform& bar = strip.GetTransform();

  UiImage& field =
      PaintedBox(scene, bar, "Skins Dropdown", {0.5f, 0.5f}, {560.f, 100.f}, {0.f, 55.f}, kButton);
  auto& dropdown = field.Object().AddComponent<UiDropdown>();
  UiText& caption = widgets::Label(scene, field, "Label", "", {.Size = 44.f});
  widgets::PaintedBy(caption, kButtonText);
  dropdown.CaptionText = Ref<UiText>(&caption);

  auto& selector = root.AddComponent<SkinSelectorBehaviour>();
  selector.SkinsDropdown = Ref<UiDropdown>(&dropdown);
  Button(scene, bar, "Previous Skin", "<", {120.f, 100.f}, {-380.f, 55.f}, selector,
         &SkinSelectorBehaviour::OnPreviousSkinClick);
  Button(scene, bar, "Next Skin", ">", {120.f, 100.f}, {380.f, 55.f}, selector,
         &SkinSelectorBehaviour::OnNextSkinClick);
  Button(scene, bar, "Reset Skin", "Reset skin", {440.f, 90.f}, {-240.f, -60.f}, selector,
         &SkinSelectorBehaviour::OnResetCurrentSkinClick);
  Button(scene, bar, "Reset All Skins", "Reset all", {440.f, 90.f}, {240.f, -60.f}, selector,
         &SkinSelectorBehaviour::OnResetAllSkinsClick);
  return selector;
}

}  // namespace sj
