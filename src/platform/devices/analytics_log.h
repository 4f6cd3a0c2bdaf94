// The end-of-game report's local home: analytics.jsonl in the data directory, one JSON object per
// finished game. Lines are appended whole in one write, so a process killed mid-write leaves at
// most its last line cut short, and the reader skips such a line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

class Log;

inline constexpr const char* ANALYTICS_FILE_NAME = "analytics.jsonl";

// One report. Texts are escaped for JSON; numbers and booleans are written as such.
struct AnalyticsRecord {
  bool Won = false;
  int Score = 0;
  std::string Level;
  double Time = 0;  // seconds since the run started
  std::string Cohort;
  std::map<std::string, std::string> Properties;
};

// The record's line with its newline; `startOnNewLine` puts a newline before it too.
std::string AnalyticsLine(const AnalyticsRecord& record, bool startOnNewLine = false);

// Appends the record's line to `directory`/analytics.jsonl; false (with a log line) when the file
// cannot be written. An empty directory writes nothing and answers false quietly.
bool AppendAnalyticsRecord(const std::string& directory, const AnalyticsRecord& record, Log& log);

// The complete lines of the file that parse as JSON objects; a cut-short or damaged line is
// skipped (counted in `skipped` when given).
std::vector<std::string> ReadAnalyticsLines(const std::string& file, int* skipped = nullptr);

}  // namespace sj
