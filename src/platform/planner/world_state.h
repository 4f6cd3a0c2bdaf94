// Keys and boolean values a planner reasons over: an agent's world state, its goal, and an
// action's preconditions and effects are all a WorldState. Keys are names hashed once, so the
// planner compares integers and a search never touches a string.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

// FNV-1a over the name; constexpr so keys can be made at compile time.
constexpr std::uint64_t HashStateName(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

struct StateKey {
  std::uint64_t Value = 0;
  constexpr StateKey() = default;
  constexpr StateKey(std::string_view name)
      : Value(HashStateName(name)) {}  // NOLINT: implicit on purpose
  constexpr StateKey(const char* name) : StateKey(std::string_view(name)) {}
  StateKey(const std::string& name) : StateKey(std::string_view(name)) {}
  constexpr bool operator==(const StateKey&) const = default;
};

// Rules:
// - Entries keep the order they were added in; each key appears once.
// - Add only adds an absent key, Set only changes a present key; both answer whether anything
//   changed, so a caller can tell a real change from a repeat.
// - Names are kept for log lines only; lookups use the hashed key.
class WorldState {
 public:
  struct Entry {
    StateKey Key;
    bool Value = false;
    std::string Name;
  };

  bool Add(std::string_view name, bool value);
  bool Set(StateKey key, bool value);
  bool Remove(StateKey key);
  void Clear() { entries.clear(); }

  bool Has(StateKey key) const { return Find(key) != nullptr; }
  // The value of the key, or nothing when it is absent.
  std::optional<bool> Get(StateKey key) const;
  // True when every pair of `pairs` is present here with the same value.
  bool Holds(const WorldState& pairs) const;

  const std::vector<Entry>& Entries() const { return entries; }
  std::size_t Size() const { return entries.size(); }
  bool Empty() const { return entries.empty(); }
  // The entry's position, or -1 when the key is absent.
  int IndexOf(StateKey key) const;

 private:
  const Entry* Find(StateKey key) const;

  std::vector<Entry> entries;
};

}  // namespace sj
