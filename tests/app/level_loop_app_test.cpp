// The app's headless level loop: events are printed one a line, and the stored level carries
// from one run to the next on the same data directory.
#include <gtest/gtest.h>

#include <string>

#include "app/app_options.h"
#include "app/app_support.h"

namespace sj {
namespace {

std::string RunGame(const std::string& flags, int* status = nullptr) {
  std::string output;
  int code = test::RunCommand(std::string(SPRINGJAB_BINARY) + " " + flags, output);
  if (status) *status = code;
  return output;
}

TEST(LevelLoopAppTest, StoredLevelCarriesToTheNextRun) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string common = " --headless --scene game --data-dir " + dir;

  std::string first = RunGame(common + " --frames 5");
  EXPECT_NE(first.find("OnLevelInit level=1"), std::string::npos) << first;

  // The bot wins level 1 and continues: the store moves on to 2.
  std::string played = RunGame(common + " --autoplay --frames 300");
  EXPECT_NE(played.find("OnLevelWin level=1"), std::string::npos) << played;
  EXPECT_NE(played.find("OnLevelChange level=2"), std::string::npos) << played;
  EXPECT_NE(played.find("summary: autoplay won"), std::string::npos) << played;

  // Two later runs on the same directory both start where the store says.
  std::string again = RunGame(common + " --frames 5");
  std::string andAgain = RunGame(common + " --frames 5");
  auto initLine = [](const std::string& out) {
    auto at = out.find("OnLevelInit level=");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  EXPECT_EQ(initLine(again), initLine(andAgain));
  EXPECT_NE(initLine(again), "OnLevelInit level=1") << again;
  std::system(("rm -rf " + dir).c_str());
}

TEST(LevelLoopAppTest, BadFlagsAreClearErrors) {
  // The runs that get as far as the store keep it in a folder of the test's, not the user's.
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string store = " --data-dir " + dir;
  int status = 0;
  std::string out = RunGame("--frames many", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("--frames needs a whole number"), std::string::npos) << out;
  out = RunGame("--headless --scene nowhere --frames 1" + store, &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("unknown scene 'nowhere'"), std::string::npos) << out;
  out = RunGame("--headless --scene game --input /nonexistent/touches.json --frames 1" + store, &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("/nonexistent/touches.json"), std::string::npos) << out;
  std::system(("rm -rf " + dir).c_str());
}

TEST(AppOptionsTest, ParsesTheDocumentedFlags) {
  ParseResult r = ParseAppOptions({"--headless", "--frames", "12", "--seed", "-3", "--data-dir",
                                   "d", "--autoplay", "--scene", "game", "--size", "300x600"});
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 12);
  EXPECT_EQ(r.options.seed, -3);
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.width, 300);
  for (auto bad : {std::vector<std::string>{"--frames"}, {"--seed", "9999999999"},
                   {"--size", "10x10"}, {"--bogus"}})
    EXPECT_FALSE(ParseAppOptions(bad).error.empty()) << bad[0];
}

}  // namespace
}  // namespace sj
