// A player who starts a level and then does nothing loses it within a minute: the enemies close
// in and punch (knocking the player out or off the floor). The run starts honestly, through one
// scripted tap on the joystick, with no bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_support.h"

namespace sj {
namespace {

TEST(IdlePlayerAppTest, AStandingPlayerIsBeatenWithinAMinute) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string script =
      (std::filesystem::path(SPRINGJAB_SOURCE_DIR) / "assets" / "input" / "idle_start.json")
          .string();
  std::string output;
  const int status = test::RunCommand(std::string(SPRINGJAB_BINARY) +
                                          " --headless --scene game --frames 3600 --input " +
                                          script + " --data-dir " + dir,
                                      output);
  EXPECT_EQ(status, 0) << output;
  const auto start = output.find("OnLevelStart level=1");
  ASSERT_NE(start, std::string::npos) << "the tap starts the level: " << output;
  const auto blow = output.find(" on the player damage=", start);
  EXPECT_NE(blow, std::string::npos) << "the enemies hit the player: " << output;
  const auto lost = output.find("OnLevelLose level=1", start);
  EXPECT_NE(lost, std::string::npos) << "lost within 3600 frames: " << output;
  EXPECT_NE(output.find("down: the player, ", start), std::string::npos) << output;
  EXPECT_EQ(output.find("OnLevelWin"), std::string::npos) << output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
