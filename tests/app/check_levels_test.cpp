// `springjab --check-levels` over the shipped data: every template listed with its parts and
// enemies, no problem, exit 0. (A broken folder is checked through CheckLevels in the content
// tests, until the app can be pointed at another assets folder.)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "app/app_support.h"

namespace sj {
namespace {

TEST(CheckLevelsApp, ShippedDataPassesAndEveryTemplateIsListed) {
  std::string output;
  const int status = test::RunCommand(std::string(SPRINGJAB_BINARY) + " --check-levels", output);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  for (const char* line : {"enemies: 8 kinds", "set new: ", "set old: ", "set dashing: ",
                           "set checkpoints: ", "  bridge_corner: 2 parts, 4 enemies",
                           "  bonus: 1 part, 0 enemies", "levels: no problems"})
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

TEST(CheckLevelsApp, IsInTheHelp) {
  std::string output;
  test::RunCommand(std::string(SPRINGJAB_BINARY) + " --help", output);
  EXPECT_NE(output.find("--check-levels"), std::string::npos);
}

}  // namespace
}  // namespace sj
