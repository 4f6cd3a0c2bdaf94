// What every fuzz target shares: a quiet log, and a check that stops the run with a message
// when a loader accepts data that breaks its own promises (a value outside its range, a number
// that is not finite). A crash, a sanitizer report or a failed check is a finding.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"

namespace sj::fuzz {

inline Log& QuietLog() {
  static Log log = [] {
    Log quiet;
    quiet.SetStderr(false);
    return quiet;
  }();
  return log;
}

inline std::string_view Text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

inline bool Finite(float value) { return std::isfinite(value); }

}  // namespace sj::fuzz

// The targets: each takes any bytes as one data file of its kind.
int FuzzGloveKind(const std::uint8_t* data, std::size_t size);
int FuzzCameraShake(const std::uint8_t* data, std::size_t size);
int FuzzScriptedInput(const std::uint8_t* data, std::size_t size);
int FuzzAnimationClip(const std::uint8_t* data, std::size_t size);
int FuzzGradient(const std::uint8_t* data, std::size_t size);
int FuzzLevelTemplate(const std::uint8_t* data, std::size_t size);
