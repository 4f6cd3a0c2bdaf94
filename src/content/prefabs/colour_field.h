// Colours in the game's data files: [r, g, b] or [r, g, b, a], each channel in 0..1. The level
// templates and the enemy kinds read them alike through this one reader.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/data_reader.h"

namespace sj {

// Sets `out` from the field when it holds a good colour; a missing field leaves `out` as it is,
// a bad one (each fault a message naming the field) too.
void ColourOr(const DataField& field, glm::vec4& out);

}  // namespace sj
