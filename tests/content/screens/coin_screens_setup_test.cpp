// The coin screens as the game lays them out, played through the real pointer path: a press on
// the strength button buys it, the counter rolls to the new balance, and the award's icons land
// in the counter's coin, which shows the paid reward. And coin places turn into coin lines.
#include "content/screens/coin_screens_setup.h"

#include <gtest/gtest.h>

#include "content/prefabs/coin_templates.h"
#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/coins/coins_spawner.h"
#include "game/economy/incremental_manager.h"
#include "game/coins/coin_behaviour.h"
#include "game/coins/coins_award_panel.h"
#include "game/coins/coins_panel.h"
#include "game/screens/incremental_panel.h"
#include "game/screens/powerup_button_behaviour.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

class CoinScreensSetupTest : public ::testing::Test {
 protected:
  CoinScreensSetupTest() {
    scene.GetLog().SetStderr(false);
    Screen(scene) = ScreenInfo{1080, 1920, 160.f};
    TweenRunner::Of(scene);
    scene.BeginCreation();
    SceneObject& managers = scene.CreateObject("Managers");
    levels = &managers.AddComponent<LevelManager>();
    economy = &managers.AddComponent<IncrementalManager>();
    scene.EndCreation();
    screens = BuildCoinScreens(scene);
    screens.Counter->ShowCoins = true;  // the validated switches' part in the game
  }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) scene.RunFrame(1.f / 60.f);
  }

  Scene scene;
  LevelManager* levels = nullptr;
  IncrementalManager* economy = nullptr;
  CoinScreens screens;
};

TEST_F(CoinScreensSetupTest, APressOnStrengthBuysItAndTheCounterRollsToTheBalance) {
  levels->GoToLevelImmediate(3);
  economy->SetCoins(30);
  PanelRegistry& panels = PanelRegistry::Of(scene);
  panels.Open<CoinsPanel>();
  panels.Open<IncrementalPanel>();
  Seconds(0.5f);
  PowerupButtonBehaviour& strength = *screens.Upgrades->StrengthButton.Get();
  EXPECT_EQ(strength.PriceText->Text(), "10");
  const glm::vec2 at = strength.GetComponent<UiRect>()->ScreenRect().Center();
  UiSystem& ui = UiSystem::Ensure(scene);
  ui.InjectPointer({0, at, PointerPhase::Down});
  Seconds(0.1f);
  ui.InjectPointer({0, at, PointerPhase::Up});
  EXPECT_EQ(economy->StrengthLevel(), 2);
  EXPECT_EQ(economy->Coins(), 20);
  EXPECT_EQ(strength.LevelText->Text(), "Lv. 2");
  Seconds(1.6f);
  EXPECT_EQ(screens.Counter->CoinsText->Text(), "20");
}

TEST_F(CoinScreensSetupTest, TheAwardsIconsLandInTheCountersCoinAndTheCounterShowsThePaidReward) {
  PanelRegistry& panels = PanelRegistry::Of(scene);
  panels.Open<CoinsPanel>();
  economy->PayLevelAward();  // as the win does, before its screen opens
  panels.Open<CoinsAwardPanel>();
  Seconds(1.f);
  const Transform& shower = screens.Award->CoinsParent->GetTransform();
  ASSERT_FALSE(shower.Children().empty());
  Seconds(2.5f);
  EXPECT_TRUE(shower.Children().empty());
  EXPECT_EQ(screens.Award->IconsLaunched(), CoinsAwardPanel::SHOWER_COUNT);
  EXPECT_EQ(economy->Coins(), 52);
  Seconds(1.6f);
  EXPECT_EQ(screens.Counter->CoinsText->Text(), "52");
}

TEST(CoinPlaces, ACoinPlaceLaysItsCoinsInLinesAtLeastHalfAMetreApart) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  for (int level : {1, 2, 3, 4}) {
    scene.BeginCreation();
    SceneObject& root = scene.CreateObject("Level");
    root.AddComponent<LevelInfo>().SetLevel(level);
    SceneObject& marker = scene.CreateObject("Coin Spawner 1", &root.GetTransform());
    WireCoinSpawner(scene, marker, 6, 1.f);
    scene.EndCreation();
    scene.RunFrame(1.f / 60.f);
    std::vector<float> z;
    for (const Transform* child : marker.GetTransform().Children())
      if (child->Object().GetComponent<CoinBehaviour>()) z.push_back(child->LocalPosition().z);
    ASSERT_EQ(z.size(), static_cast<std::size_t>(6 * CoinsSpawner::LineCountForLevel(level)));
    EXPECT_NEAR(z[1] - z[0], MIN_COIN_SPACING, 1e-4f);
    EXPECT_NEAR(z[0] + z[5], 0.f, 1e-4f) << "a line is centred on its place";
  }
}

}  // namespace
}  // namespace sj
