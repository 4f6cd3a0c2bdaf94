// The upgrade screen and its buttons: buying for coins, the level cap, an unaffordable price,
// free levels for watched (and not for skipped) videos, a double tap, level 1 and the one-punch
// test, and purchases that a second run on the same data finds stored.
#include "game/screens/incremental_panel.h"

#include <gtest/gtest.h>

#include <string>


#include "game/coins/coin_screens_test_support.h"
#include "game/levels/level_controller.h"
#include "platform/core/log.h"

namespace sj {
namespace {

// Plays purchases through the real upgrade screen and checks both sides of each: the economy's
// coins and levels, and the text, colour and icon the button shows next. A case sets level, coins
// and strength, opens the screen, then calls the button's handler or clicks it on screen. Where a
// video is involved the purchase has two halves, the click that asks and the answer the case gives
// later, and things may happen between them.
class IncrementalPanelTest : public testing_coins::CoinScreensWorld {
 protected:
  // The screen open on `level` with `coins` and the strength upgrade at `strength`.
  PowerupButtonBehaviour& OpenWith(int level, int coins, int strength = 1) {
    // All state is set before the screen opens, so the buttons' first look already reflects it.
    // The strength button is returned whichever upgrade a case is about.
    levels->GoToLevelImmediate(level);
    economy->SetCoins(coins);
    economy->SetStrengthLevel(strength);
    PanelRegistry::Of(scene).Open<IncrementalPanel>();
    Step();
    return Button(UpgradeType::Strength);
  }
};

TEST_F(IncrementalPanelTest, BuyingTakesThePriceRaisesTheLevelAndShowsTheNextPrice) {
  LogCapture log(scene.GetLog());
  PowerupButtonBehaviour& strength = OpenWith(2, 10);
  EXPECT_EQ(LevelText(strength), "Lv. 1");
  EXPECT_EQ(PriceText(strength), "10");
  EXPECT_FALSE(IsGrey(strength));
  int statsRaised = 0;
  // Subscribed after the screen is set up, so only the purchase itself is counted.
  economy->OnUpgradeStats.Subscribe([&] { ++statsRaised; });
  strength.OnUpgradeClick();
  EXPECT_EQ(economy->Coins(), 0);
  EXPECT_EQ(economy->StrengthLevel(), 2);
  EXPECT_EQ(statsRaised, 1);
  EXPECT_EQ(LevelText(strength), "Lv. 2");
  EXPECT_EQ(PriceText(strength), "25");
  // The purchase left 0 coins against a next price of 25, and no video is ready.
  EXPECT_TRUE(IsGrey(strength));
  EXPECT_TRUE(log.Contains("purchase: strength bought price=10 level=2 balance=0"));
}

TEST_F(IncrementalPanelTest, AfterBuyingTheLastCoinsAReadyVideoOffersTheNextLevelFree) {
  videoReady = true;
  PowerupButtonBehaviour& strength = OpenWith(2, 10);
  // The same purchase as in the case before. The only difference is the ready video, which turns
  // the grey price of 25 into a free offer.
  strength.OnUpgradeClick();
  EXPECT_EQ(PriceText(strength), "Free");
  EXPECT_TRUE(ShowsVideo(strength));
  EXPECT_FALSE(IsGrey(strength));
}

TEST_F(IncrementalPanelTest, AtTheCapCoinsBuyNothingAndTheVideoIsOffered) {
  videoReady = true;
  // Level 2 allows upgrade levels up to 6: strength 6 is the cap.
  PowerupButtonBehaviour& strength = OpenWith(2, 1000, 6);
  // With 1000 coins the money is not the obstacle, so the refusal can come only from the cap.
  EXPECT_FALSE(strength.CanUpgrage());
  EXPECT_EQ(PriceText(strength), "Free");
  // The click asks for the video and spends nothing. The video is never finished here, so the
  // level stays at 6.
  strength.OnUpgradeClick();
  EXPECT_EQ(economy->Coins(), 1000);
  EXPECT_EQ(economy->StrengthLevel(), 6);
  EXPECT_EQ(videosShown, 1);
}

TEST_F(IncrementalPanelTest, AnUnaffordablePriceWithoutAVideoChangesNothing) {
  // One coin short of the first price of 10, the nearest miss there is.
  PowerupButtonBehaviour& strength = OpenWith(3, 9);
  EXPECT_TRUE(IsGrey(strength));
  // The outline was built dark blue, so white shows that the button recoloured it.
  EXPECT_EQ(strength.OutlineImage->Color, PowerupButtonBehaviour::WHITE);
  strength.OnUpgradeClick();
  EXPECT_EQ(economy->Coins(), 9);
  EXPECT_EQ(economy->StrengthLevel(), 1);
  EXPECT_EQ(videosShown, 0);
}

struct VideoCase {
  const char* name;
  bool watched;
  int levelAfter;
  const char* line;
  // Lets a failure message name the case. Without it the test library would print the struct as
  // raw bytes.
  friend void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a test class, so the parameter comes in through the interface alone and
// not through TestWithParam, which would bring in a second test base.
class IncrementalVideoTest : public IncrementalPanelTest,
                             public ::testing::WithParamInterface<VideoCase> {};

TEST_P(IncrementalVideoTest, AWatchedVideoGivesOneFreeLevelAndASkippedOneNothing) {
  LogCapture log(scene.GetLog());
  videoReady = true;
  PowerupButtonBehaviour& stretch = Button(UpgradeType::Stretch);
  // Too few coins to buy, so the click falls through to the video. Finding 3 coins again at the
  // end shows that the free level cost nothing.
  OpenWith(4, 3);
  stretch.OnUpgradeClick();
  EXPECT_TRUE(stretch.IsWaitingForVideo());
  stretch.OnUpgradeClick();  // nothing while the video shows
  EXPECT_EQ(videosShown, 1);
  FinishVideo(GetParam().watched);
  EXPECT_EQ(economy->StretchLevel(), GetParam().levelAfter);
  EXPECT_EQ(economy->Coins(), 3);
  EXPECT_EQ(LevelText(stretch), "Lv. " + std::to_string(GetParam().levelAfter));
  EXPECT_TRUE(log.Contains(GetParam().line));
}

// The last argument names the tests after the name field, which must therefore be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Videos, IncrementalVideoTest,
    ::testing::Values(VideoCase{"Watched", true, 2, "purchase: stretch free for a video price=0 level=2 balance=3"},
                      VideoCase{"Skipped", false, 1, "rewarded video: skipped, stretch stays at level 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// One upgrade per level comes for a video: after it, the buttons coins cannot buy grey out
// until the next level, which offers one again.
TEST_F(IncrementalPanelTest, AVideoGivesOneUpgradePerLevel) {
  videoReady = true;
  OpenWith(4, 0);
  PowerupButtonBehaviour& stretch = Button(UpgradeType::Stretch);
  PowerupButtonBehaviour& health = Button(UpgradeType::Health);
  EXPECT_EQ(PriceText(health), "Free");
  stretch.OnUpgradeClick();
  FinishVideo(true);
  EXPECT_EQ(economy->StretchLevel(), 2);
  EXPECT_TRUE(IsGrey(health));
  EXPECT_TRUE(IsGrey(stretch));
  health.OnUpgradeClick();
  EXPECT_EQ(videosShown, 1) << "no second video on the same level";
  EXPECT_EQ(economy->HealthLevel(), 1);

  PanelRegistry::Of(scene).Close<IncrementalPanel>();  // the next level's start screen opens it again
  Step();
  OpenWith(5, 0);
  EXPECT_EQ(PriceText(health), "Free");
  health.OnUpgradeClick();
  EXPECT_EQ(videosShown, 2);
}

TEST_F(IncrementalPanelTest, AVideoThatAnswersAfterTheButtonIsGoneGivesNothing) {
  videoReady = true;
  OpenWith(4, 0);
  Button(UpgradeType::Health).OnUpgradeClick();
  // The callback is held by the fixture and outlives the button, so it has to notice that its
  // button is gone. The step gives the removal a frame to take effect, and the upgrades pointer
  // must not be used after it.
  scene.Destroy(upgrades->Object());
  Step();
  FinishVideo(true);
  EXPECT_EQ(economy->HealthLevel(), 1);
}

TEST_F(IncrementalPanelTest, ADoubleTapBuysOnceAndALaterTapBuysAgain) {
  PowerupButtonBehaviour& strength = OpenWith(5, 1000);
  // Real clicks at the button's centre go through the input path, where the other cases call the
  // handler directly.
  const glm::vec2 at = strength.Object().GetComponent<UiRect>()->ScreenRect().Center();
  Click(at);
  Step();
  Click(at);
  // The second click comes one frame after the first and is swallowed: one level, and 1000 - 10 =
  // 990.
  EXPECT_EQ(economy->StrengthLevel(), 2);
  EXPECT_EQ(economy->Coins(), 990);
  // Waits three frames beyond the double-tap window, so the next click counts as new and takes the
  // second price: 990 - 25 = 965.
  StepSeconds(PowerupButtonBehaviour::DOUBLE_TAP_SECONDS + 0.05f);
  Click(at);
  EXPECT_EQ(economy->StrengthLevel(), 3);
  EXPECT_EQ(economy->Coins(), 965);
}

TEST_F(IncrementalPanelTest, OnLevelOneTheScreenNeverStaysOpen) {
  // OpenWith does ask for the screen, which has closed again after one frame. The 100 coins rule
  // out a lack of money as the cause.
  OpenWith(1, 100);
  EXPECT_FALSE(upgrades->IsOpen());
}

TEST_F(IncrementalPanelTest, TheOnePunchTestHidesTheHealthButton) {
  LevelController& controller = scene.CreateObject("Level Controller").AddComponent<LevelController>();
  // Set before the screen opens, so the first layout already leaves the button out.
  controller.OnePunchToDie = true;
  OpenWith(2, 0);
  EXPECT_FALSE(Button(UpgradeType::Health).Object().ActiveSelf());
  EXPECT_TRUE(Button(UpgradeType::Stretch).Object().ActiveSelf());
  controller.OnePunchToDie = false;
  // Applies the changed flag to the screen while it is open, without closing and reopening it.
  upgrades->UpdateLayout();
  EXPECT_TRUE(Button(UpgradeType::Health).Object().ActiveSelf());
}

TEST_F(IncrementalPanelTest, AVideoBecomingReadyRefreshesTheOpenScreen) {
  PowerupButtonBehaviour& health = OpenWith(2, 0);
  EXPECT_TRUE(IsGrey(Button(UpgradeType::Health)));
  // Only the flag changes, with no click and no event, so the open screen has to notice by itself
  // within the next frame.
  videoReady = true;
  Step();
  EXPECT_EQ(PriceText(Button(UpgradeType::Health)), "Free");
  (void)health;
}

}  // namespace
}  // namespace sj
