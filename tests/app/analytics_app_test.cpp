// The app's end-of-game report: a headless autoplay run in a given cohort prints the features in
// force and leaves exactly one analytics line per finished level in its data directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_support.h"

namespace sj {
namespace {

int CountLines(const std::string& text, const std::string& start) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.rfind(start, 0) == 0;
  return count;
}

TEST(AnalyticsAppTest, EveryFinishedLevelLeavesOneLineInTheCohortItWasPlayedIn) {
  const std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  std::string output;
  const int status = test::RunCommand(std::string(SPRINGJAB_BINARY) +
                                          " --headless --autoplay --cohort dashing --frames 4000"
                                          " --data-dir " + dir,
                                      output);
  ASSERT_EQ(status, 0) << output;
  EXPECT_NE(output.find("features: cohort=dashing"), std::string::npos) << output;
  EXPECT_NE(output.find("UseDashing"), std::string::npos) << output;

  const int finished = CountLines(output, "OnLevelWin ") + CountLines(output, "OnLevelLose ");
  ASSERT_GT(finished, 0) << output;
  std::ifstream file(dir + "/analytics.jsonl");
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(CountLines(written.str(), "{"), finished) << written.str();
  EXPECT_EQ(CountLines(written.str(), "{\"won\":"), finished) << written.str();
  std::istringstream lines(written.str());
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.find("\"cohort\":\"dashing\""), std::string::npos) << line;
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
}  // namespace sj
