#include "content/screens/widgets.h"

#include <utility>

#include "content/prefabs/skin_setters.h"
#include "game/audio/game_sounds.h"
#include "game/localization/localization_text_setter_behaviour.h"
#include "game/skins/skin_setter.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_pieces.h"
#include "platform/ui/ui_widgets.h"

namespace sj::widgets {

UiText& Label(Scene& scene, Transform& parent, const char* name, std::string_view text,
              const TextLook& look) {
  UiRect& rect = Element(scene, parent, name, {0.5f, 0.5f}, {0, 0});
  rect.Stretch(look.Insets);
  UiText& label = rect.Object().AddComponent<UiText>();
  label.SetText(text);
  label.SetFontSize(look.Size);
  label.SetBold(true);
  label.Alignment = look.Alignment;
  label.Color = look.Colour;
  label.OutlineWidth = look.Outline;
  label.OutlineColor = look.OutlineColour;
  if (look.OutlineFollowsSkin) AddTextOutlineSkinSetters(label);
  return label;
}

UiText& Label(Scene& scene, Component& parent, const char* name, std::string_view text,
              const TextLook& look) {
  return Label(scene, parent.GetTransform(), name, text, look);
}

UiText& Localize(UiText& label, const char* key) {
  label.Object().AddComponent<LocalizationTextSetterBehaviour>().TextField = key;
  return label;
}

UiText& Title(Scene& scene, Component& parent, std::string_view text, float size, glm::vec4 colour,
              float y) {
  UiText& title = sj::Label(scene, parent, "Title", text, size, colour, {0.5f, 1.f},
                            {1040, size * 1.3f}, {0, y});
  title.OutlineWidth = size * 0.06f;
  title.OutlineColor = palette::Ink;
  AddTextOutlineSkinSetters(title);
  return title;
}

UiButton& Button(Scene& scene, Transform& parent, const char* name, const char* text,
                 glm::vec2 anchor, glm::vec2 size, glm::vec2 position, const ButtonLook& look,
                 std::function<void()> onClick) {
  const float radius = look.Radius < 0.f ? size.y * 0.5f : look.Radius;
  UiImage& face = Box(scene, parent, name, anchor, size, look.Face, radius, position);
  face.RaycastTarget = true;
  if (look.LipDepth > 0.f) {
    face.ShadowOffset = {0, -look.LipDepth};
    face.ShadowColor = look.Lip;
  }
  UiButton& button = face.Object().AddComponent<UiButton>();
  button.PressedScale = look.PressedScale;
  if (look.Clicks || onClick)
    button.OnClick.Subscribe([&scene, clicks = look.Clicks, onClick = std::move(onClick)] {
      if (clicks) PlayGameSound(scene, CLICK_SOUND);
      if (onClick) onClick();
    });
  if (text) Label(scene, face.GetTransform(), "Label", text, look.Text);
  return button;
}

UiText& ButtonLabel(UiButton& button) {
  return *button.GetTransform().Find("Label")->Object().GetComponent<UiText>();
}

UiImage& Card(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
              float radius, glm::vec2 position, glm::vec4 colour) {
  UiImage& card = Box(scene, parent, name, anchor, size, colour, radius, position);
  AddPanelSkinSetters(card);
  return card;
}

UiImage& Card(Scene& scene, Component& parent, const char* name, glm::vec2 anchor, glm::vec2 size,
              float radius, glm::vec2 position, glm::vec4 colour) {
  return Card(scene, parent.GetTransform(), name, anchor, size, radius, position, colour);
}

SkinSetter& PaintedBy(UiGraphic& graphic, const SkinTag& tag) {
  SkinSetter& setter = graphic.Object().AddComponent<SkinSetter>();
  setter.ModuleGraphic.SetColorType(tag);
  return setter;
}

}  // namespace sj::widgets
