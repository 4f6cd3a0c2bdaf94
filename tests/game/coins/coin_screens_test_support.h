// A headless world for the coin screens: the level manager and the economy, and on one canvas
// the coin counter, the coin award (its icons flying to the counter's coin) and the upgrade
// screen with its three buttons, each wired as a screen's template would wire it. Rewarded
// videos come from a stand-in the case controls.
#pragma once

#include <functional>
#include <string>

#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/coins/coins_award_panel.h"
#include "game/coins/coins_panel.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/powerup_button_behaviour.h"
#include "game/screens/rewarded_video.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/object_template.h"
#include "platform/ui/ui_test_support.h"

namespace sj::testing_coins {

class CoinScreensWorld : public testing_ui::UiFixture {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  CoinScreensWorld() {
    scene.GetLog().SetStderr(false);
    TweenRunner::Of(scene);
    RewardedVideo& videos = RewardedVideo::Of(scene);
    videos.IsAvailableOverride = [this] { return videoReady; };
    videos.ShowOverride = [this](RewardedVideo::Done done) {
      ++videosShown;
      pendingVideo = std::move(done);
    };
    scene.BeginCreation();
    SceneObject& managers = scene.CreateObject("Managers");
    levels = &managers.AddComponent<LevelManager>();
    economy = &managers.AddComponent<IncrementalManager>();
    UiCanvas& canvas = MakeCanvas();
    BuildCounter(canvas);
    BuildAward(canvas);
    BuildUpgrades(canvas);
    scene.EndCreation();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  // Finishes the video the last click asked for.
  void FinishVideo(bool watched) {
    ASSERT_TRUE(pendingVideo) << "no video is showing";
    auto done = std::move(pendingVideo);
    pendingVideo = nullptr;
    done(watched);
  }

  PowerupButtonBehaviour& Button(UpgradeType type) const {
    switch (type) {
      case UpgradeType::Health: return *upgrades->HealthButton.Get();
      case UpgradeType::Stretch: return *upgrades->StretchButton.Get();
      default: return *upgrades->StrengthButton.Get();
    }
  }
  static std::string PriceText(const PowerupButtonBehaviour& b) { return b.PriceText->Text(); }
  static std::string LevelText(const PowerupButtonBehaviour& b) { return b.LevelText->Text(); }
  static bool IsGrey(const PowerupButtonBehaviour& b) {
    return b.BackgroundImage->Color == PowerupButtonBehaviour::GREY;
  }
  static bool ShowsVideo(const PowerupButtonBehaviour& b) {
    return b.VideoIcon->ActiveSelf() && !b.CoinIcon->ActiveSelf();
  }

  LevelManager* levels = nullptr;
  IncrementalManager* economy = nullptr;
  CoinsPanel* counter = nullptr;
  CoinsAwardPanel* award = nullptr;
  IncrementalPanel* upgrades = nullptr;
  UiRect* counterCoin = nullptr;
  bool videoReady = false;
  int videosShown = 0;
  RewardedVideo::Done pendingVideo;
  ObjectTemplate iconTemplate{"Test Coin Icon", [](SceneObject& root) {
                                EnsureUiRect(root).Place({0.5f, 0.5f}, {80, 80});
                              }};

 private:
  UiText& Label(Component& parent, const char* name) {
    return MakeRect(parent, name, {0.5f, 0.5f}, {200, 60}).Object().AddComponent<UiText>();
  }

  void BuildCounter(UiCanvas& canvas) {
    UiRect& rect = MakeRect(canvas, "Coins Panel", {0.f, 1.f}, {300, 100}, {170, -60});
    counterCoin = &MakeRect(rect, "Coin", {0.f, 0.5f}, {80, 80}, {50, 0});
    counter = &rect.Object().AddComponent<CoinsPanel>();
    counter->Settings.BlocksInputBelow = false;
    counter->CoinsText = &Label(rect, "Amount");
  }

  void BuildAward(UiCanvas& canvas) {
    UiRect& rect = MakeRect(canvas, "Coins Award Panel", {0.5f, 0.6f}, {600, 500});
    award = &rect.Object().AddComponent<CoinsAwardPanel>();
    award->Settings.BlocksInputBelow = false;
    award->RewardCoinsText = &Label(rect, "Reward");
    award->CoinsParent = &MakeRect(rect, "Shower", {0.5f, 0.5f}, {10, 10}).Object();
    award->CoinsTarget = &counterCoin->Object();
    award->CoinTemplate = &iconTemplate;
  }

  PowerupButtonBehaviour& BuildButton(UiRect& parent, const char* name, UpgradeType type, float x) {
    UiButton& button = MakeButton(parent, name, {0.5f, 0.5f}, {300, 400}, {x, 0});
    UiImage& outline = *button.Object().GetComponent<UiImage>();
    outline.Color = {0.1f, 0.1f, 0.3f, 1.f};
    UiImage& background = MakeImage(button, "Background", {0.5f, 0.5f}, {280, 380});
    background.Color = {1.f, 0.5f, 0.3f, 1.f};
    background.RaycastTarget = false;
    auto& powerup = button.Object().AddComponent<PowerupButtonBehaviour>();
    powerup.UpgradeType = type;
    powerup.BackgroundImage = &background;
    powerup.OutlineImage = &outline;
    powerup.LevelText = &Label(button, "Level");
    powerup.PriceText = &Label(button, "Price");
    powerup.CoinIcon = &MakeRect(button, "Coin", {0.5f, 0.f}, {50, 50}).Object();
    powerup.VideoIcon = &MakeRect(button, "Video", {0.5f, 0.f}, {50, 50}).Object();
    return powerup;
  }

  void BuildUpgrades(UiCanvas& canvas) {
    UiRect& rect = MakeRect(canvas, "Incremental Panel", {0.5f, 0.2f}, {1000, 420});
    upgrades = &rect.Object().AddComponent<IncrementalPanel>();
    upgrades->Settings.BlocksInputBelow = false;
    upgrades->StrengthButton = &BuildButton(rect, "Strength", UpgradeType::Strength, -330);
    upgrades->HealthButton = &BuildButton(rect, "Health", UpgradeType::Health, 0);
    upgrades->StretchButton = &BuildButton(rect, "Stretch", UpgradeType::Stretch, 330);
  }
};

}  // namespace sj::testing_coins
