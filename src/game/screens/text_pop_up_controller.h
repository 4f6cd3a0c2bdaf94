// Makes text pop-ups: a copy of a pop-up template under a container of the pop-up screen,
// placed over a world position as the camera manager's camera sees it, then shown. Pop-ups it
// made hide when shown out and serve the next pop-up of their template, so a fight's damage
// numbers stop making objects once enough exist. Held by PopUpManager; the effects manager's
// ShowText and ShowBigText go through it.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/object_template.h"
#include "platform/core/ref.h"

namespace sj {

class SceneObject;
class TextPopUp;
class Transform;

class TextPopUpController {
 public:
  const ObjectTemplate* DefaultTextPopUpTemplate() const { return defaultTextPopUpTemplate; }
  void SetDefaultTextPopUpTemplate(const ObjectTemplate* value) {
    defaultTextPopUpTemplate = value;
  }
  // The pop-up screen's content area, the parent of pop-ups made without a container.
  Transform* DefaultContainer() const;
  void SetDefaultContainer(Transform* container);

  // Every argument after the text may be left out (an empty colour keeps the template's, a null
  // template or container takes the default). The pop-up's pivot lands on the world position's
  // screen point; a point behind the camera gives an invisible pop-up that still runs its course.
  // Returns the pop-up (a new one, or a shown-out one of the same template moved under the
  // container), or null without a template with a TextPopUp or without a container.
  TextPopUp* PopUp(std::string_view text, std::optional<glm::vec4> color = std::nullopt,
                   const glm::vec3& worldPosition = glm::vec3(0.f),
                   const ObjectTemplate* textPopUpTemplate = nullptr,
                   Transform* container = nullptr);
  TextPopUp* PopUp(std::string_view text, const glm::vec3& worldPosition,
                   const ObjectTemplate* textPopUpTemplate = nullptr,
                   Transform* container = nullptr) {
    return PopUp(text, std::nullopt, worldPosition, textPopUpTemplate, container);
  }

 private:
  struct Kept {
    const ObjectTemplate* Template = nullptr;
    Ref<TextPopUp> PopUp;  // goes stale when its container is destroyed
  };
  TextPopUp* Reuse(const ObjectTemplate& source, Transform& container);
  TextPopUp* Make(const ObjectTemplate& source, Transform& container);

  const ObjectTemplate* defaultTextPopUpTemplate = nullptr;
  Ref<SceneObject> defaultContainer;
  std::vector<Kept> kept;
};

}  // namespace sj
