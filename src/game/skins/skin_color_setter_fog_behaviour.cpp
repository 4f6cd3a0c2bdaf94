/*
 * Copies colours from the current skin into the scene's render settings, once at the first frame
 * and again on each skin change event.
 */
#include "game/skins/skin_color_setter_fog_behaviour.h"

#include "game/skins/skins_manager.h"
#include "platform/render/light.h"

namespace sj {

void SkinColorSetterFogBehaviour::OnCreated() { GetRenderSettings(GetScene()).FogEnabled = true; }

void SkinColorSetterFogBehaviour::OnFirstFrame() {
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  if (!skins) return;
  // The handler captures `this`, so the subscription must end with the component; OnDestroyed
  // resets it.
  subscription = skins->OnLerpingSkinChange.SubscribeScoped([this](const Skin& s) { ChangeSkin(s); });
  // The event reports later changes only, so the skin already active is applied here.
  if (skins->ActiveSkin()) ChangeSkin(*skins->ActiveSkin());
}

void SkinColorSetterFogBehaviour::ChangeSkin(const Skin& skin) {
  RenderSettings& settings = GetRenderSettings(GetScene());
  // A relative height of 0.25 samples the gradient at 0.75.
  if (!FogCT.IsNotSet())
    if (const Gradient* fog = skin.FindGradient(FogCT))
      settings.FogColor = fog->Evaluate(1.f - FogColorGradientRelativeHeight);
  if (!AmbientSkyCT.IsNotSet())
    if (const glm::vec4* c = skin.FindColor(AmbientSkyCT)) settings.AmbientColor = *c;
  if (!AmbientGroundCT.IsNotSet())
    if (const glm::vec4* c = skin.FindColor(AmbientGroundCT)) settings.AmbientGroundColor = *c;
}

}  // namespace sj
