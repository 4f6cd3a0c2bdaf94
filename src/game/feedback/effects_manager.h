// The game's on-screen and camera feedback in one manager: floating texts over world positions
// (damage numbers), big texts, camera shakes of three strengths and confetti effects. Boxer
// health calls ShowText; the glove flight shakes the camera through ImpulseController; the scene
// may call the rest.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "game/feedback/camera_impulse_controller.h"
#include "game/core/singleton_component.h"
#include "platform/core/object_template.h"

namespace sj {

class TextPopUp;

enum class ConfettiType { Confetti_1 = 0, Confetti_2 = 1, Confetti_3 = 2, Confetti_4 = 3 };

// One confetti effect: its kind and the template of its scene object.
struct Confetti {
  sj::ConfettiType ConfettiType = sj::ConfettiType::Confetti_1;
  const ObjectTemplate* Template = nullptr;
};

class EffectsManager : public SingletonComponent<EffectsManager> {
 public:
  CameraImpulseController& ImpulseController() { return impulseController; }

  // The confetti effects; each kind is registered once (the first one given wins, with a log
  // line for the others).
  void SetConfettis(std::vector<Confetti> value);
  const ObjectTemplate* ConfettiTemplate(sj::ConfettiType type) const;
  void SetTextPopUpTemplates(const ObjectTemplate* standard, const ObjectTemplate* big);

  void CameraShake(ImpulseType impulseType) { impulseController.GenerateImpulse(impulseType); }
  // A copy of the kind's template at the template's own placement. A non-looping particle effect
  // is destroyed once its last particle is over. Null (with a log line) for a kind without one.
  SceneObject* PlayConfetti(sj::ConfettiType type);
  // A standard pop-up over a world position on the pop-up screen; null without a pop-up manager.
  TextPopUp* ShowText(std::string_view text, const glm::vec3& worldPosition);
  // A big pop-up over the world origin on the pop-up screen.
  TextPopUp* ShowBigText(std::string_view text);

  void OnCreated() override;

 private:
  void FillConfettiMap();
  TextPopUp* PopUp(std::string_view text, const glm::vec3& worldPosition,
                   const ObjectTemplate* popUpTemplate);

  CameraImpulseController impulseController;
  std::vector<Confetti> confettis;
  std::array<const ObjectTemplate*, 4> confettiTemplates{};  // by kind
  const ObjectTemplate* standardTextPopUpTemplate = nullptr;
  const ObjectTemplate* bigTextPopUpTemplate = nullptr;
};

}  // namespace sj
