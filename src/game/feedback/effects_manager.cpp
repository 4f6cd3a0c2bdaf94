/*
 * Turns feedback requests into scene objects. PlayConfetti looks its kind up in a table of
 * templates, instantiates the match and schedules its removal, while both text calls share PopUp,
 * which forwards to the pop-up manager's text controller. The table is derived from the confetti
 * list and has to be rebuilt when that list is replaced. Templates are held as plain pointers, so
 * they must stay alive while they are set here.
 */
#include "game/feedback/effects_manager.h"

#include <algorithm>
#include <utility>

#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/core/scene.h"
#include "platform/animation/tween_factory.h"

namespace sj {
namespace {

// A negative kind turns into a huge index, so one upper bound check at the callers covers both
// ends of the range.
std::size_t IndexOf(ConfettiType type) { return static_cast<std::size_t>(type); }

// Seconds until the effect's last particle is over, or a negative value when it never ends.
float EffectLifetime(SceneObject& effect) {
  std::vector<ParticleSystem*> systems;
  effect.GetComponentsInChildren<ParticleSystem>(systems, true);
  if (systems.empty()) return -1.f;
  float longest = 0.f;
  for (const ParticleSystem* system : systems) {
    // One looping system among several is enough to make the whole effect endless.
    if (system->Looping) return -1.f;
    // A particle born at the very end of the emission still lives its full time: a duration of 2 s
    // with lifetimes up to 1.5 s gives 3.5 s.
    longest = std::max(longest, system->Duration + system->StartLifetime.Max);
  }
  return longest;
}

}  // namespace

void EffectsManager::OnCreated() {
  SingletonComponent<EffectsManager>::OnCreated();
  FillConfettiMap();
}

void EffectsManager::SetConfettis(std::vector<Confetti> value) {
  confettis = std::move(value);
  FillConfettiMap();
}

void EffectsManager::FillConfettiMap() {
  // Without this reset, a refill would report the kinds already in the table as duplicates and
  // keep their old templates.
  confettiTemplates.fill(nullptr);
  for (const Confetti& confetti : confettis) {
    const std::size_t index = IndexOf(confetti.ConfettiType);
    if (index >= confettiTemplates.size() || !confetti.Template) continue;
    if (confettiTemplates[index]) {
      GetLog().Warning(Concat("EffectsManager: confetti kind ", index,
                              " is given twice; the first template is kept"));
      continue;
    }
    confettiTemplates[index] = confetti.Template;
  }
}

const ObjectTemplate* EffectsManager::ConfettiTemplate(ConfettiType type) const {
  const std::size_t index = IndexOf(type);
  return index < confettiTemplates.size() ? confettiTemplates[index] : nullptr;
}

void EffectsManager::SetTextPopUpTemplates(const ObjectTemplate* standard,
                                           const ObjectTemplate* big) {
  standardTextPopUpTemplate = standard;
  bigTextPopUpTemplate = big;
}

SceneObject* EffectsManager::PlayConfetti(ConfettiType type) {
  const ObjectTemplate* confetti = ConfettiTemplate(type);
  if (!confetti) {
    GetLog().Warning(Concat("EffectsManager: no confetti template for kind ", IndexOf(type)));
    return nullptr;
  }
  Scene& scene = GetScene();
  SceneObject& effect = scene.Instantiate(*confetti);
  const float lifetime = EffectLifetime(effect);
  if (lifetime >= 0.f) {
    // The effect may be destroyed by someone else during the delay, so the callback holds a Ref
    // and does nothing once it is empty.
    DelayedCall(*this, lifetime, [&scene, object = Ref<SceneObject>(&effect)] {
      if (SceneObject* o = object.Get()) scene.Destroy(*o);
    });
  }
  return &effect;
}

TextPopUp* EffectsManager::PopUp(std::string_view text, const glm::vec3& worldPosition,
                                 const ObjectTemplate* popUpTemplate) {
  PopUpManager* popUps = PopUpManager::Instance(GetScene());
  if (!popUps) return nullptr;
  return popUps->TextPopUpController().PopUp(text, worldPosition, popUpTemplate);
}

TextPopUp* EffectsManager::ShowText(std::string_view text, const glm::vec3& worldPosition) {
  return PopUp(text, worldPosition, standardTextPopUpTemplate);
}

TextPopUp* EffectsManager::ShowBigText(std::string_view text) {
  return PopUp(text, glm::vec3(0.f), bigTextPopUpTemplate);
}

}  // namespace sj
