// Helpers for tests that run the springjab executable as a person would.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sj::test {

inline bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command, collecting stdout and stderr; returns its exit status (as pclose).
inline int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
  return pclose(pipe);
}

// A fresh empty directory under /tmp.
inline std::string MakeTempDir() {
  char pattern[] = "/tmp/springjab-app-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "";
}

}  // namespace sj::test
