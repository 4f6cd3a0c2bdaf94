// A player who starts a level and then does nothing loses it within a minute: the enemies close
// in and punch (knocking the player out or off the floor). On level 1 the tutorial's hints hold
// the enemies while they wait, so waiting there loses nothing. The runs start honestly, through
// one scripted tap on the joystick, with no bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_support.h"

namespace sj {
namespace {

// The headless lines of a run that taps once to start and then waits for `frames` frames.
std::string IdleRun(const std::string& extraFlags, int frames) {
  const std::string dir = test::MakeTempDir();
  EXPECT_FALSE(dir.empty());
  const std::string script =
      (std::filesystem::path(SPRINGJAB_SOURCE_DIR) / "assets" / "input" / "idle_start.json")
          .string();
  std::string output;
  const int status = test::RunCommand(std::string(SPRINGJAB_BINARY) +
                                          " --headless --scene game --frames " +
                                          std::to_string(frames) + " --input " + script +
                                          " --data-dir " + dir + extraFlags,
                                      output);
  EXPECT_EQ(status, 0) << output;
  std::filesystem::remove_all(dir);
  return output;
}

// Every fighting level past the tutorial (the bonus level 10 has no fight): the enemies close in
// round gaps and up ramps and beat the standing player, and none of them falls or dies unpunched
// on the way.
class IdlePlayerLevelTest : public testing::TestWithParam<int> {};

TEST_P(IdlePlayerLevelTest, AStandingPlayerIsBeatenWithinAMinute) {
  const std::string level = std::to_string(GetParam());
  const std::string output = IdleRun(" --level " + level, 3600);
  const auto start = output.find("OnLevelStart level=" + level);
  ASSERT_NE(start, std::string::npos) << "the tap starts the level: " << output;
  const auto blow = output.find(" on the player damage=", start);
  EXPECT_NE(blow, std::string::npos) << "the enemies hit the player: " << output;
  const auto lost = output.find("OnLevelLose level=" + level, start);
  ASSERT_NE(lost, std::string::npos) << "lost within 3600 frames: " << output;
  EXPECT_NE(output.find("down: the player, ", start), std::string::npos) << output;
  EXPECT_EQ(output.find("OnLevelWin"), std::string::npos) << output;
  EXPECT_EQ(output.substr(0, lost).find("down: Enemy"), std::string::npos)
      << "an enemy went down unpunched: " << output.substr(0, lost);
}

INSTANTIATE_TEST_SUITE_P(FightingLevels, IdlePlayerLevelTest,
                         testing::Values(2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// 0.5 s to the tap, 2 s to the first hint, then 40 s of reading it: the enemies neither strike
// nor go for the player (no action of theirs starts), and level 1 is not lost.
TEST(IdlePlayerAppTest, WaitingOnTheTutorialsFirstHintLosesNothing) {
  const std::string output = IdleRun("", 60 * 43);
  const auto hint = output.find("screen open: Right Hook Hint");
  ASSERT_NE(hint, std::string::npos) << "the first hint shows: " << output;
  const std::string waiting = output.substr(hint);
  EXPECT_EQ(waiting.find(" on the player damage="), std::string::npos) << waiting;
  EXPECT_EQ(waiting.find("enemy: "), std::string::npos) << waiting;
  EXPECT_EQ(output.find("OnLevelLose"), std::string::npos) << output;
  EXPECT_EQ(waiting.find("screen open: Left Hook Hint"), std::string::npos)
      << "the hint still waits for its gesture: " << waiting;
}

}  // namespace
}  // namespace sj
