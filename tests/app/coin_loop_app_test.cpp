// The whole loop from launch as the bots play it: the start screen, play, the win (with its coin
// award) or the loss, back to the start screen, whose upgrades are bought as soon as the coins
// pay for them. The run's closing balance is the one the store keeps for the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "app/app_support.h"

namespace sj {
namespace {

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The two numbers of the "coins: balance=N stored=M" line; false without one.
bool BalanceLine(const std::string& output, int& balance, int& stored) {
  std::smatch match;
  static const std::regex line(R"(coins: balance=(-?\d+) stored=(-?\d+))");
  if (!std::regex_search(output, match, line)) return false;
  balance = std::stoi(match[1]);
  stored = std::stoi(match[2]);
  return true;
}

TEST(CoinLoopAppTest, TheBotsPlayTheScreensBuyUpgradesAndTheBalanceIsTheStoredOne) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string run = std::string(SPRINGJAB_BINARY) + " --headless --data-dir " + dir;
  std::string output;
  ASSERT_EQ(test::RunCommand(run + " --autoplay --frames 30000", output), 0) << output;

  for (const char* screen : {"StartPanel", "PlayingPanel", "WinPanel", "Coins Award Panel",
                             "Incremental Panel", "Coins Panel"})
    EXPECT_NE(output.find(std::string("screen open: ") + screen + "\n"), std::string::npos)
        << screen << " opened: " << output;
  EXPECT_GE(Count(output, "screen open: StartPanel\n"), 3) << "level after level";
  EXPECT_GE(Count(output, "purchase: "), 1) << "an upgrade was bought: " << output;
  EXPECT_EQ(Count(output, " free for a video "), 0) << "the bot pays with coins";
  // Arena coins roll the counter as they are picked up, the award pays on every win.
  EXPECT_NE(output.find("coin collected: "), std::string::npos) << output;

  int balance = -1;
  int stored = -2;
  ASSERT_TRUE(BalanceLine(output, balance, stored)) << output;
  EXPECT_EQ(balance, stored) << output;
  EXPECT_GE(balance, 0);

  // A short second run starts from that balance.
  std::string next;
  ASSERT_EQ(test::RunCommand(run + " --frames 5", next), 0) << next;
  int nextBalance = -1;
  int nextStored = -2;
  ASSERT_TRUE(BalanceLine(next, nextBalance, nextStored)) << next;
  EXPECT_EQ(nextBalance, balance) << next;
  EXPECT_EQ(nextStored, balance) << next;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
