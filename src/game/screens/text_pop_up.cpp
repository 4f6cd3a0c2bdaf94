#include "game/screens/text_pop_up.h"

#include <utility>

#include "platform/core/scene.h"
#include "platform/animation/tween_factory.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.f;

}  // namespace

void TextPopUp::OnCreated() { textField = Ref<UiText>(GetComponentInChildren<UiText>(true)); }

void TextPopUp::Show(std::string_view text, const glm::vec4& color) {
  if (UiText* field = textField.Get()) field->Color = color;
  Show(text);
}

void TextPopUp::Show(std::string_view text) {
  Transform& own = GetTransform();
  KillTweens(own);
  UiText* field = textField.Get();
  if (field) {
    KillTweens(*field);
    KillTweens(field->GetTransform());
    field->SetText(text);
  }

  TweenMoveLocalY(own, own.LocalPosition().y + settings.UpDistance, settings.Duration);

  // Destroying the pop-up from the fade's end; the handle guards against an object that went
  // earlier with its screen.
  Scene& scene = GetScene();
  auto destroy = [&scene, popUp = Ref<SceneObject>(&Object())] {
    if (SceneObject* object = popUp.Get()) scene.Destroy(*object);
  };
  if (!field) {
    DelayedCall(*this, settings.Duration, std::move(destroy));
    return;
  }
  TweenAlpha(
      *field, [field] { return field->Color.a; }, [field](float a) { field->Color.a = a; }, 0.f,
      settings.Duration)
      .OnComplete(std::move(destroy));
  TweenPunchScale(field->GetTransform(), glm::vec3(settings.PunchScale), settings.Duration,
                  kPunchVibrato, kPunchElasticity);
}

ObjectTemplate TextPopUpTemplate(std::string name, TextPopUp::Settings settings, float fontSize,
                                 glm::vec4 color) {
  ObjectTemplate result;
  result.Name = std::move(name);
  result.Build = [settings, fontSize, color](SceneObject& root) {
    UiRect& rect = EnsureUiRect(root);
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
