// The coin award and the counter: the screen shows the award the win already paid and pays
// nothing itself (not on time, not at a close, not at quit), the shower of twenty icons into the
// counter whatever the award, and the counter rolling to every new balance while it listens.
#include "game/coins/coins_award_panel.h"

#include <gtest/gtest.h>

#include "game/coins/coin_screens_test_support.h"
#include "platform/core/log.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

class CoinsAwardTest : public testing_coins::CoinScreensWorld {
 protected:
  int ShowerIcons() const {
    return static_cast<int>(award->CoinsParent->GetTransform().Children().size());
  }
};

TEST_F(CoinsAwardTest, TheScreenShowsTheAwardTheWinPaidAndPaysNothingItself) {
  LogCapture log(scene.GetLog());
  economy->SetCoins(3);
  EXPECT_EQ(economy->PayLevelAward(), 52);  // level 1's reward, 52.5 truncated
  EXPECT_EQ(economy->Coins(), 55) << "paid before any screen shows it";
  PanelRegistry::Of(scene).Open<CoinsAwardPanel>();
  EXPECT_EQ(award->RewardCoinsText->Text(), "+52");
  EXPECT_EQ(award->LevelAward(), 52);
  EXPECT_TRUE(log.Contains("award given: 52 coins, balance=55"));
  StepSeconds(3.f);
  award->Close();
  Step();
  scene.Quit();
  EXPECT_EQ(economy->Coins(), 55) << "neither the time on screen, the close nor the quit pays";
  int lines = 0;
  for (const std::string& line : log.Lines())
    lines += line.find("award given: ") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(CoinsAwardTest, AnEarlyCloseLetsTheShowerFinishForNothing) {
  levels->GoToLevelImmediate(5);
  economy->PayLevelAward();
  PanelRegistry::Of(scene).Open<CoinsAwardPanel>();
  EXPECT_EQ(award->RewardCoinsText->Text(), "+232");
  StepSeconds(0.5f);
  award->Close();
  StepSeconds(3.f);
  EXPECT_EQ(economy->Coins(), 232);
  EXPECT_EQ(award->IconsLaunched(), CoinsAwardPanel::SHOWER_COUNT);
}

TEST_F(CoinsAwardTest, TwentyIconsBurstOutFlyIntoTheCounterAndGo) {
  PanelRegistry::Of(scene).Open<CoinsAwardPanel>();
  StepSeconds(CoinsAwardPanel::SHOWER_DELAY + CoinsAwardPanel::SHOWER_INTERVAL * 10.f);
  EXPECT_GT(ShowerIcons(), 5);
  // Every icon in flight has left the middle by now or is just out.
  StepSeconds(1.2f);
  EXPECT_EQ(award->IconsLaunched(), CoinsAwardPanel::SHOWER_COUNT);
  // The last icon lands 0.3 + 19 x 0.06 + 1 + 0.4 s after opening.
  StepSeconds(1.2f);
  EXPECT_EQ(ShowerIcons(), 0);
  EXPECT_EQ(award->IconsLaunched(), CoinsAwardPanel::SHOWER_COUNT);
}

TEST_F(CoinsAwardTest, WithoutAPaidAwardTheScreenShowsNothingAndPaysNothing) {
  award->Close();
  Step();
  award->Open();
  EXPECT_EQ(award->RewardCoinsText->Text(), "+0");
  Step();
  scene.Quit();
  EXPECT_EQ(economy->Coins(), 0);
}

TEST_F(CoinsAwardTest, CounterRollsToEveryNewBalanceWhileItListens) {
  counter->ShowCoins = true;
  economy->SetCoins(40);
  counter->Open();
  EXPECT_TRUE(counter->IsListening());
  StepSeconds(counter->tweenDuration * 0.5f);
  EXPECT_GT(counter->Coins(), 0);
  EXPECT_LT(counter->Coins(), 40);
  StepSeconds(counter->tweenDuration * 0.5f + 0.05f);
  EXPECT_EQ(counter->Coins(), 40);
  EXPECT_EQ(counter->CoinsText->Text(), "40");
  economy->SetCoins(100);  // rolls from 40, the number shown, over the full duration
  StepSeconds(0.1f);
  EXPECT_GT(counter->Coins(), 40);
  EXPECT_LT(counter->Coins(), 60);
  StepSeconds(counter->tweenDuration);
  EXPECT_EQ(counter->CoinsText->Text(), "100");
  counter->Close();
  EXPECT_FALSE(counter->IsListening());
  economy->SetCoins(5);
  StepSeconds(counter->tweenDuration + 0.1f);
  EXPECT_EQ(counter->Coins(), 100);
}

TEST_F(CoinsAwardTest, CounterWithoutShowCoinsClosesRightAfterOpening) {
  int changesHeard = 0;
  economy->OnCoinsChange.Subscribe([&] { changesHeard += counter->IsListening() ? 1 : 0; });
  counter->Open();
  EXPECT_FALSE(counter->IsOpen());
  EXPECT_FALSE(counter->IsListening());
  economy->SetCoins(9);
  EXPECT_EQ(changesHeard, 0);
}

}  // namespace
}  // namespace sj
