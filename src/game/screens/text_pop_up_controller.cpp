#include "game/screens/text_pop_up_controller.h"

#include "game/camera/camera_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/render/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

// The canvas the container is laid out in, even before its first layout.
UiCanvas* CanvasOf(Transform& container) {
  if (UiRect* rect = container.Object().GetComponent<UiRect>())
    if (UiCanvas* canvas = rect->Canvas()) return canvas;
  return container.Object().GetComponentInParent<UiCanvas>();
}

// Puts the pop-up's pivot on the world position's screen point; false when the point is behind
// the camera (its mirrored screen point would be a wrong place).
bool PlaceOverWorldPosition(SceneObject& popUp, Transform& container,
                            const glm::vec3& worldPosition) {
  Camera* camera = CameraManager::ProjectionCamera(popUp.GetScene());
  UiRect* rect = popUp.GetComponent<UiRect>();
  UiCanvas* canvas = CanvasOf(container);
  if (!camera || !rect || !canvas) return true;
  const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
  if (screen.z <= 0.f) return false;
  // The new rectangle needs one layout to know its canvas and its parent's rectangle.
  canvas->UpdateLayout();
  rect->PlaceAtScreenPoint(glm::vec2(screen));
  return true;
}

}  // namespace

Transform* TextPopUpController::DefaultContainer() const {
  SceneObject* container = defaultContainer.Get();
  return container ? &container->GetTransform() : nullptr;
}

void TextPopUpController::SetDefaultContainer(Transform* container) {
  defaultContainer = Ref<SceneObject>(container ? &container->Object() : nullptr);
}

// A shown-out pop-up of the template, brought back under the container; null when none waits.
TextPopUp* TextPopUpController::Reuse(const ObjectTemplate& source, Transform& container) {
  std::erase_if(kept, [](const Kept& k) { return !k.PopUp; });
  for (const Kept& k : kept) {
    TextPopUp* popUp = k.PopUp.Get();
    if (k.Template != &source || !popUp->IsShownOut()) continue;
    if (popUp->GetTransform().Parent() != &container)
      popUp->GetTransform().SetParent(&container, false);
    popUp->PrepareForReuse();
    return popUp;
  }
  return nullptr;
}

TextPopUp* TextPopUpController::Make(const ObjectTemplate& source, Transform& container) {
  Scene& scene = container.Object().GetScene();
  SceneObject& object = scene.Instantiate(source, &container);
  TextPopUp* popUp = object.GetComponent<TextPopUp>();
  if (!popUp) {
    scene.GetLog().Warning(
        Concat("Pop-up template '", source.Name, "' has no TextPopUp; nothing shown"));
    scene.Destroy(object);
    return nullptr;
  }
  popUp->SetKeptForReuse(true);
  if (kept.capacity() == 0) kept.reserve(16);  // a fight's worth, grown once
  kept.push_back({&source, Ref<TextPopUp>(popUp)});
  return popUp;
}

TextPopUp* TextPopUpController::PopUp(std::string_view text, std::optional<glm::vec4> color,
                                      const glm::vec3& worldPosition,
                                      const ObjectTemplate* textPopUpTemplate,
                                      Transform* container) {
  const ObjectTemplate* source = textPopUpTemplate ? textPopUpTemplate : defaultTextPopUpTemplate;
  Transform* parent = container ? container : DefaultContainer();
  if (!source || !parent) return nullptr;
  TextPopUp* popUp = Reuse(*source, *parent);
  if (!popUp) popUp = Make(*source, *parent);
  if (!popUp) return nullptr;

  const bool visible = PlaceOverWorldPosition(popUp->Object(), *parent, worldPosition);
  UiText* field = popUp->TextField();
  if (color && field) field->Color = *color;
  if (!visible && field) field->Color.a = 0.f;
  popUp->Show(text);
  return popUp;
}

}  // namespace sj
