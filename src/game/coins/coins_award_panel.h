// CoinsAwardPanel: the win screen's coin award. It shows "+reward", pays the level's reward once
// and throws a shower of coin icons that burst out and fly into the coin counter. The win screen
// opens it by type through PanelRegistry; the panel package closes it.
#pragma once

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/panels.h"

namespace sj {

struct ObjectTemplate;
class UiText;

// Rules:
// - Each opening takes the reward of the level just won (IncrementalManager::GetLevelAward) and
//   pays it exactly once: GIVE_COINS_DELAY after opening, or at the close, or when the game
//   quits, whichever comes first. Before the first opening there is nothing to pay.
// - The shower starts SHOWER_DELAY after opening: SHOWER_COUNT icons, one every SHOWER_INTERVAL,
//   whatever the reward; it may outlive the payment and pays nothing itself.
// - Everything runs on the real clock, as the screens' own animations do, so a slow motion or
//   a pause cannot hold the payment back.
class CoinsAwardPanel : public PanelBase {
 public:
  static constexpr float GIVE_COINS_DELAY = 1.7f;
  static constexpr float SHOWER_DELAY = 0.3f;
  static constexpr int SHOWER_COUNT = 20;
  static constexpr float SHOWER_INTERVAL = 0.06f;
  static constexpr float BURST_SECONDS = 1.f;
  static constexpr float BURST_MIN_DISTANCE = 50.f;  // canvas units
  static constexpr float BURST_MAX_DISTANCE = 300.f;
  static constexpr float FLY_SECONDS = 0.4f;
  static constexpr const char* LANDING_SOUND = "coin_pickup";

  // Set on the component: the reward's text, where icons appear, where they fly to (the
  // counter's coin) and the icon they are made from.
  Ref<UiText> RewardCoinsText;
  Ref<SceneObject> CoinsParent;
  Ref<SceneObject> CoinsTarget;
  const ObjectTemplate* CoinTemplate = nullptr;

  int LevelAward() const { return levelAward; }
  bool IsAwardTaken() const { return isAwardTaken; }
  // Icons made by the showers so far (a running count, for the headless summary and tests).
  int IconsLaunched() const { return iconsLaunched; }

  void OnQuit() override { TakeAward(); }

 protected:
  void OnOpen() override;
  void OnClose() override { TakeAward(); }

 private:
  Routine GiveCoins();
  Routine GiveCoinsAnimation();
  void TakeAward();
  void LaunchIcon();
  void FlyToTarget(SceneObject& icon);
  void Land(SceneObject& icon);

  int levelAward = 0;
  bool isAwardTaken = true;
  int iconsLaunched = 0;
  RoutineHandle giveCoins;
  RoutineHandle showCoins;
};

}  // namespace sj
