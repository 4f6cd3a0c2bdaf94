#include "content/prefabs/colour_field.h"

#include <cstddef>

namespace sj {

namespace {

constexpr DataRange<float> COLOUR_RANGE{0.f, 1.f};

}  // namespace

void ColourOr(const DataField& field, glm::vec4& out) {
  if (!field.Present() || !field.List({3, 4})) return;
  glm::vec4 colour(1.f);
  bool ok = true;
  for (std::size_t i = 0; i < field.Value()->Items().size(); ++i) {
    const auto n = field[i].Number(COLOUR_RANGE);
    if (n)
      colour[static_cast<int>(i)] = *n;
    else
      ok = false;
  }
  if (ok) out = colour;
}

}  // namespace sj
