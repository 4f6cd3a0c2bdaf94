/*
 * Drops lines below the minimum level and passes the rest to stderr, if on, then to the sinks in
 * the order they were added. LogCapture is such a sink, storing formatted lines.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace sj {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

Log::Log() = default;

void Log::Write(LogLevel level, std::string_view message) {
  if (level < minimum) return;
  if (toStderr) {
    // A string_view need not end in a null, so the length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  for (auto& entry : sinks) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
  sinks.push_back({nextId, std::move(sink)});
  return nextId++;
}

void Log::RemoveSink(int id) {
  std::erase_if(sinks, [id](const Entry& e) { return e.id == id; });
}

LogCapture::LogCapture(Log& log) : log(log) {
  id = log.AddSink([this](LogLevel level, std::string_view message) {
    lines.push_back(std::string(LogLevelName(level)) + ": " + std::string(message));
  });
}

// The sink points at this object, so it must be detached first; the log must still be alive.
LogCapture::~LogCapture() { log.RemoveSink(id); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace sj
