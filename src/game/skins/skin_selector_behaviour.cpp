/*
 * Keeps a drop-down in step with the skins manager and turns its choices and the button clicks
 * into skin changes. The click handlers leave the list alone: it is rebuilt whole by UpdateLayout,
 * on the first frame and when the manager raises OnActiveSkinChange. Manager and store are looked
 * up at each use, so a call made while one is missing does nothing.
 */
#include "game/skins/skin_selector_behaviour.h"

#include "game/skins/skins_manager.h"
#include "game/skins/skins_serialize_manager.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

void SkinSelectorBehaviour::OnCreated() { Subscribe(); }

// Can be called repeatedly: each subscription is made only while its handle is empty, so
// UpdateLayout retries whatever OnCreated came too early for.
void SkinSelectorBehaviour::Subscribe() {
  if (!skinChange)
    if (SkinsManager* skins = SkinsManager::Instance(GetScene()))
      skinChange = skins->OnActiveSkinChange.SubscribeScoped([this](const Skin& s) { OnSkinChange(s); });
  if (!dropdownChange)
    if (UiDropdown* dropdown = SkinsDropdown.Get())
      dropdownChange = dropdown->OnValueChanged.SubscribeScoped([this](int i) { OnDropdownValueChange(i); });
}

void SkinSelectorBehaviour::OnDestroyed() {
  skinChange.Reset();
  dropdownChange.Reset();
}

void SkinSelectorBehaviour::OnSkinChange(const Skin&) { UpdateLayout(); }

void SkinSelectorBehaviour::UpdateLayout() {
  Subscribe();
  UiDropdown* dropdown = SkinsDropdown.Get();
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  if (!dropdown || !skins) return;
  dropdown->ClearOptions();
  int selected = -1;
  const auto& list = skins->Skins();
  for (std::size_t i = 0; i < list.size(); ++i) {
    dropdown->AddOption(list[i]->Name);
    if (selected < 0 && skins->ActiveSkin() && list[i]->Name == skins->ActiveSkin()->Name)
      selected = static_cast<int>(i);
  }
  // Set without notifying, or the rebuild would itself reach OnDropdownValueChange and ask for
  // another skin change.
  dropdown->SetValueWithoutNotify(selected);
}

void SkinSelectorBehaviour::OnDropdownValueChange(int valueIndex) {
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  // Options are added in the order of Skins(), so the option index is also the skin's index; -1
  // means no choice.
  if (!skins || valueIndex < 0 || valueIndex >= static_cast<int>(skins->Skins().size())) return;
  skins->ChangeSkin(skins->Skins()[static_cast<std::size_t>(valueIndex)]);
}

void SkinSelectorBehaviour::OnNextSkinClick() {
  if (SkinsManager* skins = SkinsManager::Instance(GetScene()))
    skins->ChangeSkin(SkinsManager::SkinChangeProcessType::Incremental);
}

void SkinSelectorBehaviour::OnPreviousSkinClick() {
  if (SkinsManager* skins = SkinsManager::Instance(GetScene()))
    skins->ChangeSkin(SkinsManager::SkinChangeProcessType::Decremental);
}

void SkinSelectorBehaviour::OnResetAllSkinsClick() {
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  SkinsSerializeManager* store = SkinsSerializeManager::Instance(GetScene());
  if (!skins || !store) return;
  // The place is taken before the store resets, and the change then goes by that place, not by a
  // skin pointer held from before.
  const int index = skins->IndexOf(skins->ActiveSkin().get());
  if (index < 0) return;
  store->ResetSkins();
  skins->ChangeSkin(index);
}

void SkinSelectorBehaviour::OnResetCurrentSkinClick() {
  SkinsManager* skins = SkinsManager::Instance(GetScene());
  SkinsSerializeManager* store = SkinsSerializeManager::Instance(GetScene());
  if (!skins || !store) return;
  const int index = skins->IndexOf(skins->ActiveSkin().get());
  if (index < 0) return;
  store->ResetSkin(index);
  skins->ChangeSkin(index);
}

}  // namespace sj
