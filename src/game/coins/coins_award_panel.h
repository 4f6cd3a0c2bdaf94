// CoinsAwardPanel: the win screen's coin award. It shows "+award" for the award the win has
// already paid and throws a shower of coin icons that burst out and fly into the coin counter.
// The win screen opens it (WinPanel::CoinsAward); the start screen's opening closes it.
#pragma once

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/panels.h"

namespace sj {

struct ObjectTemplate;
class UiText;

// Rules:
// - It pays nothing: the win paid the award in its commit (IncrementalManager::PayLevelAward).
//   Each opening shows the last paid award (LastLevelAward) and prints
//   "award given: N coins, balance=M" once, so a closed screen or a killed process loses nothing.
// - The shower starts SHOWER_DELAY after opening: SHOWER_COUNT icons, one every SHOWER_INTERVAL,
//   whatever the award.
// - Everything runs on the real clock, as the screens' own animations do.
class CoinsAwardPanel : public PanelBase {
 public:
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

  // The award shown by the last opening.
  int LevelAward() const { return levelAward; }
  // Icons made by the showers so far (a running count, for the headless summary and tests).
  int IconsLaunched() const { return iconsLaunched; }

 protected:
  void OnOpen() override;

 private:
  Routine GiveCoinsAnimation();
  void LaunchIcon();
  void FlyToTarget(SceneObject& icon);
  void Land(SceneObject& icon);

  int levelAward = 0;
  int iconsLaunched = 0;
  RoutineHandle showCoins;
};

}  // namespace sj
