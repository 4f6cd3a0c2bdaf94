// SpecialPiece and PieceWithDistance: the records the selectors choose templates with. A special
// piece replaces the regular candidates at its first number and every Repeat numbers after it;
// a piece with distance is one candidate ranked by how long ago it was last chosen.
#pragma once

#include <cstdint>

#include "platform/core/object_template.h"

namespace sj {

struct SpecialPiece {
  const ObjectTemplate* Template = nullptr;
  // The first sequence number the piece applies to.
  std::int32_t From = 0;
  // Its period after From; 0 means once.
  std::int32_t Repeat = 0;

  bool AppliesTo(std::int32_t number) const {
    if (number < From) return false;
    const std::int64_t since = static_cast<std::int64_t>(number) - From;
    return since == 0 || (Repeat > 0 && since % Repeat == 0);
  }
};

struct PieceWithDistance {
  const ObjectTemplate* Template = nullptr;
  // Position in the candidate list.
  std::int32_t Index = 0;
  // How many sequence numbers ago the template was last chosen; 0 = never chosen before.
  std::int32_t Distance = 0;
};

}  // namespace sj
