// The parameters of an animator controller: named floats, ints, bools and triggers that game
// code sets on an Animator and that transitions, blends and state speeds read. A ParameterId is
// the name hashed once, so per-frame setters never compare strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sj {

// FNV-1a; constexpr so ids can be made at compile time. Keep one in a static const or a member:
// `ParameterId("Forward")`.
constexpr std::uint32_t HashAnimatorName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

struct ParameterId {
  std::uint32_t Value = 0;  // 0 = none
  constexpr ParameterId() = default;
  constexpr explicit ParameterId(std::string_view name) : Value(HashAnimatorName(name)) {}
  constexpr bool IsValid() const { return Value != 0; }
  constexpr bool operator==(const ParameterId&) const = default;
};

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string Name;
  ParameterId Id;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  float Default = 0.f;  // floats as they are; ints rounded; bools true when not 0
};

}  // namespace sj
