// Plain-line log with levels. Every line goes to the attached sinks (stderr by default); tests
// attach a capture sink to assert on what the engine and the game reported.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  Log();

  void Write(LogLevel level, std::string_view message);
  void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Lines below this level are dropped before they reach any sink.
  void SetMinimumLevel(LogLevel level) { minimum = level; }
  LogLevel MinimumLevel() const { return minimum; }

  // Adds a sink; returns its id for RemoveSink.
  int AddSink(Sink sink);
  void RemoveSink(int id);
  // Whether the default stderr sink is attached.
  void SetStderr(bool on) { toStderr = on; }

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks;
  int nextId = 1;
  LogLevel minimum = LogLevel::Info;
  bool toStderr = true;
};

// Collects every line for assertions; detaches itself when it goes away.
class LogCapture {
 public:
  explicit LogCapture(Log& log);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines; }
  // True when any captured line contains the text.
  bool Contains(std::string_view text) const;
  void Clear() { lines.clear(); }

 private:
  Log& log;
  int id;
  std::vector<std::string> lines;
};

// Builds a line from pieces: Concat("Swing Value: ", 0.5f).
template <class... Parts>
std::string Concat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace sj
