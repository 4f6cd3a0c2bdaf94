/*
 * Animates one floating text with three tweens: a rise, a fade and a scale punch. OnCreated
 * records the template's colour and position, PrepareForReuse puts them back, and the caller then
 * places the pop-up and calls Show. The end of the fade leads to ShownOut, which hides or destroys
 * the object.
 */
#include "game/screens/text_pop_up.h"


#include "platform/core/scene.h"
#include "platform/animation/tween_factory.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.f;

}  // namespace

void TextPopUp::OnCreated() {
  textField = Ref<UiText>(GetComponentInChildren<UiText>(true));
  if (UiText* field = textField.Get()) templateColor = field->Color;
  templatePosition = GetTransform().LocalPosition();
}

void TextPopUp::Show(std::string_view text, const glm::vec4& color) {
  // The colour must be set before the text overload runs, since that one takes the field's alpha
  // as the start of the fade.
  if (UiText* field = textField.Get()) field->Color = color;
  Show(text);
}

void TextPopUp::PrepareForReuse() {
  // The last fade left alpha at 0; without this a reused pop-up would fade from 0 to 0 and never
  // be seen.
  if (UiText* field = textField.Get()) field->Color = templateColor;
  // The rise is an offset on top of the placement, so it starts again from the template's.
  GetTransform().SetLocalPosition(templatePosition);
  Object().SetActive(true);
}

void TextPopUp::ShownOut() {
  if (keptForReuse)
    Object().SetActive(false);
  else
    GetScene().Destroy(Object());
}

// The tweens are made once, kept after they complete, and restarted by every later Show.
void TextPopUp::Show(std::string_view text) {
  Transform& own = GetTransform();
  // The rise starts wherever the caller has placed the object, so placement has to come before
  // Show. From y = 2 with the default UpDistance of 0.5 it ends at 2.5.
  const glm::vec3 at = own.LocalPosition();
  const glm::vec3 top = at + glm::vec3(0.f, settings.UpDistance, 0.f);
  if (rise.IsActive())
    rise.ChangeValues(at, top, settings.Duration).Restart();
  else
    rise = TweenMoveLocalY(own, top.y, settings.Duration).SetAutoKill(false);

  UiText* field = textField.Get();
  if (!field) {
    // Nothing to fade: the rise's end is the pop-up's end.
    rise.OnComplete([this] { ShownOut(); });
    return;
  }
  field->SetText(text);
  if (fade.IsActive()) {
    // The completion callback set at creation stays with the kept tween, so it is not added again
    // here.
    fade.ChangeValues(field->Color.a, 0.f, settings.Duration).Restart();
  } else {
    fade = TweenAlpha(
               *field, [field] { return field->Color.a; }, [field](float a) { field->Color.a = a; },
               0.f, settings.Duration)
               .SetAutoKill(false)
               .OnComplete([this] { ShownOut(); });
  }
  if (punch.IsActive())
    punch.Restart();
  else
    punch = TweenPunchScale(field->GetTransform(), glm::vec3(settings.PunchScale),
                            settings.Duration, kPunchVibrato, kPunchElasticity)
                .SetAutoKill(false);
}

ObjectTemplate TextPopUpTemplate(std::string name, TextPopUp::Settings settings, float fontSize,
                                 glm::vec4 color) {
  ObjectTemplate result;
  result.Name = std::move(name);
  // Settings, size and colour are captured by value because the builder runs after this function
  // has returned.
  result.Build = [settings, fontSize, color](SceneObject& root) {
    UiRect& rect = EnsureUiRect(root);
    // The box and the outline scale with the font: size 64 gives a box of 512 by 96 and an outline
    // of 3.84.
    rect.Place({0.5f, 0.5f}, {fontSize * 8.f, fontSize * 1.5f});
    UiText& text = root.AddComponent<UiText>();
    text.SetFontSize(fontSize);
    text.SetBold(true);
    text.Color = color;
    text.OutlineWidth = fontSize * 0.06f;
    root.AddComponent<TextPopUp>().SetSettings(settings);
  };
  return result;
}

}  // namespace sj
