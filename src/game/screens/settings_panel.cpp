/*
 * Keeps the privacy button in step with the SDK's answer, which arrives through a callback and is
 * stored in `privacyApplies`. OnInit, OnOpen and the callback all pass through ShowGDPRButton, so
 * the button stays hidden until a yes.
 */
#include "game/screens/settings_panel.h"

#include "game/core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/devices/publisher_sdk.h"

namespace sj {

void SettingsPanel::OnInit() {
  ShowGDPRButton();
  // An SDK may answer after the screen is gone.
  Ref<SettingsPanel> self(this);
  // Captures the weak reference, not `this`; an answer for a destroyed panel is dropped.
  PublisherSdk::RequestPrivacyApplicability(GetScene(), [self](bool applies) {
    if (SettingsPanel* panel = self.Get()) {
      panel->privacyApplies = applies;
      panel->ShowGDPRButton();
    }
  });
}

void SettingsPanel::OnOpen() {
  ShowGDPRButton();
  GetScene().GetLog().Info("Settings: opened");
}

void SettingsPanel::ShowGDPRButton() {
  if (GDPRButton && GDPRButton->ActiveSelf() != privacyApplies) GDPRButton->SetActive(privacyApplies);
}

void SettingsPanel::OnGDPRClick() {
  // The callback holds the scene rather than the panel, so it does not depend on this screen still
  // existing.
  Scene* scene = &GetScene();
  scene->GetLog().Info("Settings: privacy settings asked for");
  PublisherSdk::ShowPrivacySettings(*scene, [scene] {
    const LevelManager* levels = LevelManager::Instance(*scene);
    if (levels && levels->LevelState() == LevelStateType::NotPlaying)
      PublisherSdk::ShowCrossPromotion(*scene);
  });
}

}  // namespace sj
