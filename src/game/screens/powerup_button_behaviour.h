// PowerupButtonBehaviour: one button of the upgrade screen, selling the next level of one
// upgrade (strength, health or stretch): for coins when affordable and under the level cap,
// otherwise for a rewarded video when one is ready. IncrementalPanel refreshes it.
#pragma once

#include <glm/vec4.hpp>

#include "game/economy/incremental_manager.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class UiButton;
class UiImage;
class UiText;

// "strength", "health", "stretch".
const char* UpgradeTypeName(UpgradeType type);

// Rules:
// - Initialize(level) shows "Lv. <level>" and the price of the next level with the coin icon;
//   when that cannot be bought it offers "Free" with the video icon if a video is ready, and
//   greys out otherwise.
// - A click buys with coins when CanUpgrage(); otherwise it shows a video when one is ready and
//   gives the level (no coins, no cap) only once the video reports it was watched; otherwise it
//   does nothing. Every purchase refreshes the upgrade screen.
// - One upgrade per game level may be had for a video, whichever button gives it: the level it
//   was given on is stored (FREE_UPGRADE_LEVEL_KEY) in the purchase's own commit, and until the
//   next level the buttons that cannot be bought with coins grey out.
// - A purchase's coins and level are stored in one commit (IncrementalManager::BuyUpgrade). A
//   failed save prints "purchase: <type> not saved ..." with what the run goes on with, never
//   "bought", and plays no success haptic.
// - A click within DOUBLE_TAP_SECONDS (real time) of the last accepted one, or while a video
//   is showing, is ignored: a double tap buys once.
class PowerupButtonBehaviour : public Component {
 public:
  static constexpr float DOUBLE_TAP_SECONDS = 0.35f;
  // The game level the last upgrade for a video was given on.
  static constexpr const char* FREE_UPGRADE_LEVEL_KEY = "FreeUpgradeLevel";
  static constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.f};
  static constexpr glm::vec4 WHITE{1.f, 1.f, 1.f, 1.f};

  // Set on the component.
  ::sj::UpgradeType UpgradeType = ::sj::UpgradeType::Strength;
  Ref<UiButton> Button;  // the click it answers (the one on its own object when empty)
  Ref<UiImage> BackgroundImage;
  Ref<UiImage> OutlineImage;
  Ref<UiText> LevelText;
  Ref<UiText> PriceText;
  Ref<SceneObject> CoinIcon;
  Ref<SceneObject> VideoIcon;

  void OnCreated() override;

  void Initialize(int upgradeLevel);
  bool CanUpgrage() const;
  // A video is ready and this game level has not given its upgrade for a video yet.
  bool CanUpgradeForVideo() const;
  void OnUpgradeClick();

  int Level() const { return level; }
  int Price() const { return price; }
  bool IsWaitingForVideo() const { return waitingForVideo; }

 private:
  // Buys the next level through the economy's one commit; false when it was not saved.
  bool Raise(int paid, const char* how);
  void OnVideoDone(bool watched);
  void RefreshScreen();

  int level = 1;
  int price = 0;
  glm::vec4 startingBackgroundColor{1.f};
  glm::vec4 startingOutlineColor{1.f};
  double lastClick = -1e9;
  bool waitingForVideo = false;
  Subscription click;
};

}  // namespace sj
