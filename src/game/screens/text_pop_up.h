// A floating text on the pop-up screen (the damage numbers, words of praise): Show writes the
// text, then it rises, punches its scale and fades out together; when the fade ends it destroys
// itself, or, kept for reuse by TextPopUpController, hides until it is shown again. It keeps its
// three tweens and restarts them, so showing a kept pop-up allocates nothing. TextPopUpTemplate
// builds the standard one.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/animation/tween.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

class TextPopUp : public Component {
 public:
  struct Settings {
    float UpDistance = 0.5f;  // canvas units risen over Duration
    float PunchScale = 0.5f;  // scale punch added on every axis
    float Duration = 1.f;     // seconds of game time
  };

  const Settings& GetSettings() const { return settings; }
  // Set by the template's builder, before the pop-up is shown.
  void SetSettings(const Settings& value) { settings = value; }
  // The text element found when created (on this object or below it), or null.
  UiText* TextField() const { return textField.Get(); }

  // Writes the text and starts the rise, the punch and the fade; a second Show starts over.
  void Show(std::string_view text);
  void Show(std::string_view text, const glm::vec4& color);

  // Kept pop-ups hide when shown out instead of going (the controller's pool sets this).
  void SetKeptForReuse(bool value) { keptForReuse = value; }
  // True while hidden after a showing, ready to be shown again.
  bool IsShownOut() const { return !Object().ActiveSelf(); }
  // Back to the template's text colour and offset, and shown, before a kept pop-up is placed
  // again.
  void PrepareForReuse();

  void OnCreated() override;

 private:
  void ShownOut();

  Ref<UiText> textField;
  Settings settings;
  glm::vec4 templateColor{1.f};
  glm::vec3 templatePosition{0.f};
  bool keptForReuse = false;
  Tween rise;
  Tween fade;
  Tween punch;
};

// A pop-up template: a centred text of the given size and colour with an outline, carrying a
// TextPopUp with these settings. The owner keeps the template alive while pop-ups are made.
ObjectTemplate TextPopUpTemplate(std::string name, TextPopUp::Settings settings = {},
                                 float fontSize = 64.f, glm::vec4 color = glm::vec4(1.f));

}  // namespace sj
