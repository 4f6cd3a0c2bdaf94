#include "platform/devices/analytics_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace sj {

std::string AnalyticsLine(const AnalyticsRecord& record, bool startOnNewLine) {
  nlohmann::ordered_json line;
  line["won"] = record.Won;
  line["score"] = record.Score;
  line["level"] = record.Level;
  line["time"] = record.Time;
  line["cohort"] = record.Cohort;
  for (const auto& [key, value] : record.Properties) line["properties"][key] = value;
  // Replacement keeps a broken UTF-8 text from throwing; the line stays valid JSON.
  std::string text(startOnNewLine ? 1 : 0, '\n');
  text += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  return text;
}

bool AppendAnalyticsRecord(const std::string& directory, const AnalyticsRecord& record, Log& log) {
  if (directory.empty()) return false;
  const std::string path = (std::filesystem::path(directory) / ANALYTICS_FILE_NAME).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    log.Error(path + ": cannot be opened for the end-of-game report (" + std::strerror(errno) + ")");
    return false;
  }
  // A line an earlier run left cut short is closed first, so it cannot swallow this one.
  char last = '\n';
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const bool closeCutLine = size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
  const std::string line = AnalyticsLine(record, closeCutLine);
  // One write of the whole line: with O_APPEND it lands after every earlier line, so a crash can
  // only cut this one short.
  const ssize_t written = ::write(fd, line.data(), line.size());
  const int writeError = errno;
  ::close(fd);
  if (written != ssize_t(line.size())) {
    log.Error(path + ": the end-of-game report could not be written (" +
              std::strerror(written < 0 ? writeError : ENOSPC) + ")");
    return false;
  }
  return true;
}

std::vector<std::string> ReadAnalyticsLines(const std::string& file, int* skipped) {
  std::vector<std::string> lines;
  int bad = 0;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const bool complete = !in.eof();  // the last line without its newline was cut short
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (complete && parsed.is_object())
      lines.push_back(line);
    else if (!line.empty())
      ++bad;
  }
  if (skipped) *skipped = bad;
  return lines;
}

}  // namespace sj
