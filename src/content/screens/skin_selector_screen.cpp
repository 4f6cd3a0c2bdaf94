#include "content/screens/skin_selector_screen.h"

#include <string_view>

#include "game/skins/skin_selector_behaviour.h"
#include "game/skins/skin_setter.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

const SkinTag kButton("Button", SkinTagType::Color);
const SkinTag kButtonText("ButtonText", SkinTagType::Color);
const SkinTag kPanel("SliderBackground", SkinTagType::Color);

UiImage& Box(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec2 at,
             const SkinTag& tag) {
  SceneObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
  EnsureUiRect(object).Place(anchor, size, at, {0.5f, 0.5f});
  UiImage& image = object.AddComponent<UiImage>();
  image.CornerRadius = 24.f;
  object.AddComponent<SkinSetter>().ModuleGraphic.SetColorType(tag);
  return image;
}

UiText& Label(SceneObject& parent, std::string_view text, float size) {
  SceneObject& object = parent.GetScene().CreateObject("Label", &parent.GetTransform());
  EnsureUiRect(object).Stretch();
  UiText& label = object.AddComponent<UiText>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetBold(true);
  label.RaycastTarget = false;
  object.AddComponent<SkinSetter>().ModuleGraphic.SetColorType(kButtonText);
  return label;
}

template <class Action>
void Button(SceneObject& strip, const char* name, std::string_view text, glm::vec2 size, glm::vec2 at,
            SkinSelectorBehaviour& selector, Action action) {
  UiImage& face = Box(strip, name, {0.5f, 0.5f}, size, at, kButton);
  auto& button = face.Object().AddComponent<UiButton>();
  Label(face.Object(), text, 40.f);
  Ref<SkinSelectorBehaviour> target(&selector);
  button.OnClick.Subscribe([target, action] {
    if (SkinSelectorBehaviour* s = target.Get()) (s->*action)();
  });
}

}  // namespace

SkinSelectorBehaviour& BuildSkinSelectorScreen(Scene& scene) {
  SceneObject& root = scene.CreateObject("Skin Selector Screen");
  root.AddComponent<UiCanvas>().SortOrder = 30;
  UiImage& strip = Box(root, "Strip", {0.5f, 1.f}, {1040.f, 250.f}, {0.f, -150.f}, kPanel);
  SceneObject& bar = strip.Object();

  UiImage& field = Box(bar, "Skins Dropdown", {0.5f, 0.5f}, {560.f, 100.f}, {0.f, 55.f}, kButton);
  auto& dropdown = field.Object().AddComponent<UiDropdown>();
  dropdown.CaptionText = Ref<UiText>(&Label(field.Object(), "", 44.f));

  auto& selector = root.AddComponent<SkinSelectorBehaviour>();
  selector.SkinsDropdown = Ref<UiDropdown>(&dropdown);
  Button(bar, "Previous Skin", "<", {120.f, 100.f}, {-380.f, 55.f}, selector, &SkinSelectorBehaviour::OnPreviousSkinClick);
  Button(bar, "Next Skin", ">", {120.f, 100.f}, {380.f, 55.f}, selector, &SkinSelectorBehaviour::OnNextSkinClick);
  Button(bar, "Reset Skin", "Reset skin", {440.f, 90.f}, {-240.f, -60.f}, selector,
         &SkinSelectorBehaviour::OnResetCurrentSkinClick);
  Button(bar, "Reset All Skins", "Reset all", {440.f, 90.f}, {240.f, -60.f}, selector,
         &SkinSelectorBehaviour::OnResetAllSkinsClick);
  return selector;
}

}  // namespace sj
