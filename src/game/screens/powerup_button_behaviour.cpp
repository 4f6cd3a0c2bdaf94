#include "game/screens/powerup_button_behaviour.h"

#include <string>

#include "game/audio/haptic_manager.h"
#include "game/core/level_manager.h"
#include "game/localization/localization_manager.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/rewarded_video.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

int CurrentLevel(Scene& scene) {
  const LevelManager* levels = LevelManager::Instance(scene);
  return levels ? levels->Level() : 1;
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

const char* UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::Strength: return "strength";
    case UpgradeType::Health: return "health";
    case UpgradeType::Stretch: return "stretch";
  }
  return "?";
}

void PowerupButtonBehaviour::OnCreated() {
  if (const UiImage* background = BackgroundImage.Get()) startingBackgroundColor = background->Color;
  if (const UiImage* outline = OutlineImage.Get()) startingOutlineColor = outline->Color;
  if (!Button) Button = Object().GetComponent<UiButton>();
  if (UiButton* button = Button.Get()) click = button->OnClick.SubscribeScoped([this] { OnUpgradeClick(); });
}

void PowerupButtonBehaviour::Initialize(int upgradeLevel) {
  level = upgradeLevel;
  const IncrementalManager* economy = IncrementalManager::Instance(GetScene());
  price = economy ? TruncateToInt(economy->GetUpgradeCost(level + 1)) : 0;
  if (UiText* text = LevelText.Get()) {
    const std::string pattern = LocalizedText(GetScene(), "upgrade_level");
    text->SetText(FormatText(pattern.empty() ? "Lv. {0}" : pattern, {std::to_string(level)}));
    ApplyLocalizedFont(*text);
  }
  if (UiText* text = PriceText.Get()) text->SetText(std::to_string(price));
  if (UiImage* background = BackgroundImage.Get()) background->Color = startingBackgroundColor;
  if (UiImage* outline = OutlineImage.Get()) outline->Color = startingOutlineColor;
  SetShown(CoinIcon, true);
  SetShown(VideoIcon, false);
  if (CanUpgrage()) return;
  if (CanUpgradeForVideo()) {
    SetShown(CoinIcon, false);
    SetShown(VideoIcon, true);
    if (UiText* text = PriceText.Get()) {
      const std::string free = LocalizedText(GetScene(), "free_with_video");
      text->SetText(free.empty() ? "Free" : free);
      ApplyLocalizedFont(*text);
    }
    return;
  }
  if (UiImage* background = BackgroundImage.Get()) background->Color = GREY;
  if (UiImage* outline = OutlineImage.Get()) outline->Color = WHITE;
}

bool PowerupButtonBehaviour::CanUpgradeForVideo() const {
  Scene& scene = GetScene();
  return RewardedVideo::IsAvailable(scene) &&
         scene.Prefs().GetInt(FREE_UPGRADE_LEVEL_KEY, 0) != CurrentLevel(scene);
}

bool PowerupButtonBehaviour::CanUpgrage() const {
  Scene& scene = GetScene();
  const IncrementalManager* economy = IncrementalManager::Instance(scene);
  return economy && economy->Coins() >= price &&
         economy->IsUpgradeAvailable(level + 1, CurrentLevel(scene));
}

void PowerupButtonBehaviour::OnUpgradeClick() {
  Scene& scene = GetScene();
  const double now = GetTime().RealNow();
  if (waitingForVideo || now - lastClick < DOUBLE_TAP_SECONDS) return;
  IncrementalManager* economy = IncrementalManager::Instance(scene);
  if (!economy) return;
  if (CanUpgrage()) {
    lastClick = now;
    if (Raise(price, "bought"))
      if (HapticManager* haptics = HapticManager::Instance(scene)) haptics->TriggerSuccess();
    return;
  }
  if (!CanUpgradeForVideo()) return;
  lastClick = now;
  waitingForVideo = true;
  scene.GetLog().Info(std::string("rewarded video: shown for ") + UpgradeTypeName(UpgradeType));
  // The SDK may answer after this button is gone.
  RewardedVideo::Show(scene, [self = Ref<PowerupButtonBehaviour>(this)](bool watched) {
    if (PowerupButtonBehaviour* button = self.Get()) button->OnVideoDone(watched);
  });
}

void PowerupButtonBehaviour::OnVideoDone(bool watched) {
  waitingForVideo = false;
  if (!watched) {
    GetScene().GetLog().Info(std::string("rewarded video: skipped, ") + UpgradeTypeName(UpgradeType) +
                             " stays at level " + std::to_string(level));
    return;
  }
  GetScene().GetLog().Info("rewarded video: watched");
  // Written before the purchase's commit, so the level's free upgrade is kept with it.
  GetScene().Prefs().SetInt(FREE_UPGRADE_LEVEL_KEY, CurrentLevel(GetScene()));
  Raise(0, "free for a video");
}

// The line says what the run goes on with: after a failed save, whatever the store kept in
// memory, claimed as nothing.
bool PowerupButtonBehaviour::Raise(int paid, const char* how) {
  IncrementalManager* economy = IncrementalManager::Instance(GetScene());
  if (!economy) return false;
  const bool saved = economy->BuyUpgrade(UpgradeType, paid);
  const std::string outcome = saved ? how : "not saved (the store could not be written)";
  GetScene().GetLog().Info(std::string("purchase: ") + UpgradeTypeName(UpgradeType) + " " +
                           outcome + " price=" + std::to_string(paid) +
                           " level=" + std::to_string(economy->UpgradeLevel(UpgradeType)) +
                           " balance=" + std::to_string(economy->Coins()));
  RefreshScreen();
  return saved;
}

void PowerupButtonBehaviour::RefreshScreen() {
  if (IncrementalPanel* panel = PanelRegistry::Of(GetScene()).Get<IncrementalPanel>())
    panel->UpdateLayout();
  else if (const IncrementalManager* economy = IncrementalManager::Instance(GetScene()))
    Initialize(economy->UpgradeLevel(UpgradeType));
}

}  // namespace sj
