// Weighted tables: each entry is an object and its chance in percent, and a draw of 1..100 picks
// the entry whose share of the running sum it falls in. The objects placers draw their props
// from a SceneObjectChanceArray (templates); the table itself works for any object type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/object_template.h"
#include "platform/core/random.h"

namespace sj {

template <class E>
struct ObjectChanceEntry {
  E Object{};
  std::int32_t Chance = 0;  // a weight in percent
};

// Rules:
// - A draw r of 1..100 gives the first entry with s < r <= s + Chance (s: the chances before it).
// - When the chances add up to less than r, the last entry is the result, so a table short of
//   100 % gives its rest to the last entry; an entry of chance 0 is never chosen otherwise.
// - An empty table gives none.
template <class T, class E = ObjectChanceEntry<T>>
struct ObjectChanceArray {
  static constexpr int MIN_DRAW = 1;
  static constexpr int MAX_DRAW = 100;

  std::vector<E> ObjectChanceEntries;

  // Seeds `random` with `randomSeed` first unless it is -1, then draws 1..100.
  std::optional<T> GetObjectByChance(Random& random, int randomSeed) const {
    if (randomSeed != -1) random.InitState(randomSeed);
    const int draw = random.Range(MIN_DRAW, MAX_DRAW + 1);
    return GetObjectByDraw(draw);
  }

  // The entry a given draw picks (the walk of GetObjectByChance without the dice).
  std::optional<T> GetObjectByDraw(int draw) const {
    if (ObjectChanceEntries.empty()) return std::nullopt;
    std::int64_t sum = 0;  // chances come from data: no overflow however large they are
    for (const E& entry : ObjectChanceEntries) {
      if (sum < draw && draw <= sum + entry.Chance) return entry.Object;
      sum += entry.Chance;
    }
    return ObjectChanceEntries.back().Object;
  }

  // None when `index` is not below the number of entries.
  std::optional<T> GetObjectByIndex(std::size_t index) const {
    if (index >= ObjectChanceEntries.size()) return std::nullopt;
    return ObjectChanceEntries[index].Object;
  }
};

using SceneObjectChanceEntry = ObjectChanceEntry<const ObjectTemplate*>;
using SceneObjectChanceArray = ObjectChanceArray<const ObjectTemplate*, SceneObjectChanceEntry>;

}  // namespace sj
