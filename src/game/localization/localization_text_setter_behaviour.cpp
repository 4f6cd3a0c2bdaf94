/*
 * Keeps one UI text in step with the localization manager. Creation subscribes to its load event,
 * the first frame tries again if no manager existed before, and LoadText serves both the immediate
 * fill and each later load.
 */
#include "game/localization/localization_text_setter_behaviour.h"

#include "game/localization/localization_manager.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

void LocalizationTextSetterBehaviour::OnCreated() {
  if (!Text) Text = Ref<UiText>(GetComponent<UiText>());
  Listen();
}

void LocalizationTextSetterBehaviour::OnFirstFrame() {
  if (!loadSubscription) Listen();
}

void LocalizationTextSetterBehaviour::Listen() {
  LocalizationManager* manager = LocalizationManager::Instance(GetScene());
  if (!manager) return;
  loadSubscription = manager->OnLoadLanguage.SubscribeScoped([this] { LoadText(); });
  // A load raised before this subscription is not repeated, so the flag stands in for it.
  if (manager->LanguageIsLoad) LoadText();
}

void LocalizationTextSetterBehaviour::LoadText() {
  const LocalizationManager* manager = LocalizationManager::Instance(GetScene());
  UiText* text = Text.Get();
  if (!manager || !text) return;
  if (const std::optional<UiFont> font = manager->FontFor(*text)) text->SetFont(*font);
  text->SetText(manager->GetText(TextField));
}

}  // namespace sj
