/*
 * Connects a module to the skins manager and decides which skin it shows. Events and direct calls
 * both end in SetSkin(skin), which swaps in the enclosing level's own skin, checks the setter and
 * target, and hands over to SetSkinInternal.
 */
#include "game/skins/skin_setter_module.h"

#include "game/core/level_info.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skins_manager.h"
#include "platform/core/scene.h"

namespace sj {

void SkinSetterModuleBase::Initialize(SkinSetter& setter) {
  skinSetter = &setter;
  RetrieveTarget();
}

void SkinSetterModuleBase::StartModule() {
  if (!skinSetter) return;
  levelInfo = skinSetter->GetComponentInParent<LevelInfo>(true);
  manager = SkinsManager::Instance(skinSetter->GetScene());
  SkinsManager* skins = manager.Get();
  if (!skins) return;
  Event<const Skin&>& event =
      ChangeType == SkinChangeType::Lerp ? skins->OnLerpingSkinChange : skins->OnActiveSkinChange;
  subscription = event.SubscribeScoped([this](const Skin& skin) { SetSkin(skin); });
  SetSkin();
}

void SkinSetterModuleBase::SetSkin(const Skin& skin) {
  const Skin* shown = &skin;
  // When the manager finds no skin for the level, the skin passed in is shown.
  if (levelInfo)
    if (const SkinsManager* skins = Manager())
      if (const Skin* own = skins->FindSkinForLevel(levelInfo->Level)) shown = own;
  if (skinSetter && skinSetter->IsActive && HasTarget()) SetSkinInternal(*shown);
}

void SkinSetterModuleBase::SetSkin() {
  SkinsManager* skins = Manager();
  // Before StartModule the stored manager is empty, yet a tag may already be changed, so the scene
  // is asked directly.
  if (!skins && skinSetter) skins = SkinsManager::Instance(skinSetter->GetScene());
  if (skins && skins->ActiveSkin()) SetSkin(*skins->ActiveSkin());
}

}  // namespace sj
