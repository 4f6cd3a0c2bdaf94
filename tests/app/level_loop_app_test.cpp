// The app's headless level loop: events are printed one a line, and the stored level carries
// from one run to the next on the same data directory.
#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>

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
  std::string played = RunGame(common + " --autoplay --frames 3000");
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

TEST(LevelLoopAppTest, WhenSavingFailsTheSummarySaysWhatTheStoreHolds) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string common = " --headless --scene game --data-dir " + dir;
  RunGame(common + " --frames 5");  // the store exists, at level 1
  // A file-size limit just past the fresh store: the bot wins level after level, but the store
  // soon cannot grow. The game ignores the limit's signal, as a full disk sends none.
  std::string output;
  test::RunCommand("sh -c \"trap '' XFSZ; ulimit -f 64; exec " + std::string(SPRINGJAB_BINARY) +
                       common + " --autoplay --frames 20000\"",
                   output);
  const auto at = output.find("stored level ");
  ASSERT_NE(at, std::string::npos) << output;
  const int summarised = std::stoi(output.substr(at + 13));
  EXPECT_NE(output.find("saving failed"), std::string::npos) << output;
  EXPECT_NE(output.find("flushing"), std::string::npos) << "the failure is logged: " << output;

  const std::string next = RunGame(common + " --frames 5");
  EXPECT_NE(next.find("OnLevelInit level=" + std::to_string(summarised) + "\n"), std::string::npos)
      << "the next run starts where the summary said: " << output << "\n---\n" << next;
  std::system(("rm -rf " + dir).c_str());
}

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// The bot plays the game scene through the joystick against enemies that fight back: level after
// level is started, won and continued, each start naming its template; the next run picks up at
// the stored level.
TEST(LevelLoopAppTest, TheBotPlaysLevelAfterLevelAndTheNextRunGoesOn) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string common = " --headless --scene game --data-dir " + dir;
  const std::string played = RunGame(common + " --autoplay --frames 20000");
  const int wins = Count(played, "OnLevelWin level=");
  EXPECT_GE(wins, 10) << played;
  EXPECT_NE(played.find(" on the player damage="), std::string::npos) << "the enemies hit back";
  EXPECT_GE(Count(played, "OnLevelStart level="), wins);
  EXPECT_EQ(Count(played, "OnLevelStart level="), Count(played, " template=")) << played;
  const auto at = played.find("stored level ");
  ASSERT_NE(at, std::string::npos) << played;
  const int stored = std::stoi(played.substr(at + 13));
  EXPECT_GT(stored, 1);

  const std::string next = RunGame(common + " --frames 5");
  EXPECT_NE(next.find("OnLevelInit level=" + std::to_string(stored) + "\n"), std::string::npos)
      << next;
  std::system(("rm -rf " + dir).c_str());
}

TEST(LevelLoopAppTest, LevelFlagStartsThereAndStoresIt) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string common = " --headless --scene game --data-dir " + dir;
  EXPECT_NE(RunGame(common + " --level 7 --frames 5").find("OnLevelInit level=7\n"),
            std::string::npos);
  EXPECT_NE(RunGame(common + " --frames 5").find("OnLevelInit level=7\n"), std::string::npos)
      << "the level is stored";
  for (const char* bad : {"0", "seven", "100001", "-3"}) {
    int status = 0;
    const std::string out = RunGame(common + " --frames 1 --level " + bad, &status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
    EXPECT_NE(out.find("--level needs a level number"), std::string::npos) << out;
  }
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
