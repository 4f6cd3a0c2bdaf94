// The skins sheet compares the skins as a first start shows them, whatever data folder it runs
// with: a returning player's stored level and the consent banner stay out of its pictures, and
// the player's store is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_support.h"

namespace sj {
namespace {

TEST(SkinsSheetAppTest, AReturningPlayersFolderShowsAFirstStartAndIsLeftAlone) {
  if (!test::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not on PATH: no window to draw in";
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string game = std::string("'") + SPRINGJAB_BINARY + "'";
  std::string setUp;
  ASSERT_EQ(test::RunCommand(game + " --headless --level 11 --frames 1 --data-dir " + dir, setUp), 0)
      << setUp;

  const std::string sheet = dir + "/sheet.png";
  std::string output;
  ASSERT_EQ(test::RunCommand("xvfb-run -a -s '-screen 0 540x960x24' " + game + " --skins-sheet " +
                                 sheet + " --data-dir " + dir,
                             output),
            0)
      << output;
  EXPECT_TRUE(std::filesystem::exists(sheet)) << output;
  EXPECT_NE(output.find("skin applied: "), std::string::npos) << output;
  EXPECT_NE(output.find(" level=1\n"), std::string::npos) << "the first level's arena: " << output;
  EXPECT_EQ(output.find("level=11"), std::string::npos) << output;
  EXPECT_EQ(output.find("consent: banner shown"), std::string::npos) << output;

  // The folder still holds the returning player's level.
  std::string after;
  ASSERT_EQ(test::RunCommand(game + " --headless --frames 1 --data-dir " + dir, after), 0) << after;
  EXPECT_NE(after.find("OnLevelInit level=11"), std::string::npos) << after;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sj
