/*
 * Keeps key and value pairs in a vector that IndexOf scans in order. An entry's position holds
 * until an earlier entry is removed, which lets the planner use positions as bit numbers while it
 * compiles a problem.
 */
#include "platform/planner/world_state.h"

namespace sj {

bool WorldState::Add(std::string_view name, bool value) {
  const StateKey key(name);
  if (Find(key)) return false;
  entries.push_back(Entry{key, value, std::string(name)});
  return true;
}

bool WorldState::Set(StateKey key, bool value) {
  const int index = IndexOf(key);
  if (index < 0 || entries[static_cast<std::size_t>(index)].Value == value) return false;
  entries[static_cast<std::size_t>(index)].Value = value;
  return true;
}

bool WorldState::Remove(StateKey key) {
  const int index = IndexOf(key);
  if (index < 0) return false;
  // Later entries move down by one: removing entry 1 of three turns entry 2 into entry 1, so
  // positions must not be kept across a removal.
  entries.erase(entries.begin() + index);
  return true;
}

std::optional<bool> WorldState::Get(StateKey key) const {
  const Entry* entry = Find(key);
  if (!entry) return std::nullopt;
  return entry->Value;
}

// An empty set of pairs holds in every state.
bool WorldState::Holds(const WorldState& pairs) const {
  for (const Entry& pair : pairs.entries) {
    const Entry* own = Find(pair.Key);
    if (!own || own->Value != pair.Value) return false;
  }
  return true;
}

int WorldState::IndexOf(StateKey key) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Key == key) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the vector, so an Add or Remove can invalidate it.
const WorldState::Entry* WorldState::Find(StateKey key) const {
  const int index = IndexOf(key);
  return index < 0 ? nullptr : &entries[static_cast<std::size_t>(index)];
}

}  // namespace sj
