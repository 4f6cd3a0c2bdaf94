// The local analytics file: whole lines appended in order, texts escaped, and a line cut short by
// a killed process skipped by the reader while the lines before it survive.
#include "platform/devices/analytics_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace sj {
namespace {

namespace fs = std::filesystem;

AnalyticsRecord Record(bool won, int score, std::string level, double time, std::string cohort) {
  AnalyticsRecord record;
  record.Won = won;
  record.Score = score;
  record.Level = std::move(level);
  record.Time = time;
  record.Cohort = std::move(cohort);
  return record;
}

class AnalyticsLogTest : public testing::Test {
 protected:
  AnalyticsLogTest() : dir(fs::temp_directory_path() / ("sj_analytics_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.SetStderr(false);
  }
  ~AnalyticsLogTest() override { fs::remove_all(dir); }
  std::string File() const { return (dir / ANALYTICS_FILE_NAME).string(); }

  fs::path dir;
  Log log;
};

TEST_F(AnalyticsLogTest, AppendsOneLinePerGameAndSkipsACutShortOne) {
  ASSERT_TRUE(AppendAnalyticsRecord(dir.string(), Record(true, 120, "3", 61.5, "a\"b\n"), log));
  ASSERT_TRUE(AppendAnalyticsRecord(dir.string(), Record(false, 0, "4", 0, "none"), log));
  { std::ofstream(File(), std::ios::app) << R"({"won": true, "sco)"; }  // killed mid-write
  int skipped = 0;
  const auto lines = ReadAnalyticsLines(File(), &skipped);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(lines[0], R"({"won":true,"score":120,"level":"3","time":61.5,"cohort":"a\"b\n"})");
  EXPECT_NE(lines[1].find(R"("level":"4")"), std::string::npos);
  // The next run's game starts on a line of its own; only the damaged one is lost.
  ASSERT_TRUE(AppendAnalyticsRecord(dir.string(), Record(false, 0, "5", 0, ""), log));
  const auto after = ReadAnalyticsLines(File(), &skipped);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_NE(after[2].find(R"("level":"5")"), std::string::npos);
  EXPECT_EQ(skipped, 1);
}

TEST_F(AnalyticsLogTest, AnUnwritableDirectoryIsALogLineNotACrash) {
  LogCapture capture(log);
  EXPECT_FALSE(AppendAnalyticsRecord((dir / "missing" / "deeper").string(), {}, log));
  EXPECT_TRUE(capture.Contains("cannot be opened"));
  EXPECT_FALSE(AppendAnalyticsRecord("", {}, log));
  EXPECT_TRUE(ReadAnalyticsLines((dir / "none.jsonl").string()).empty());
}

}  // namespace
}  // namespace sj
