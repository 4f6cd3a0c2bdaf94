/*
 * Produces a value from a constant or from a random draw between two bounds, for floats, whole
 * numbers and vectors. The result is stored in the object as well as returned, so a mode that
 * neither branch handles gives back the previous value.
 */
#include "game/utilities/generative.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "platform/core/random.h"

namespace sj {
namespace {

// Both ends included, in either order.
int DrawInclusive(Random& random, int a, int b) {
  if (a > b) std::swap(a, b);
  // Range leaves out its upper bound for whole numbers, so b + 1 makes b reachable.
  if (b < std::numeric_limits<int>::max()) return random.Range(a, b + 1);
  // The exclusive bound would overflow: draw over the span directly, one number consumed as
  // Range would.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // The 64-bit sum cannot overflow even for the full int range. With b at the maximum and a one
  // below it, span is 2 and the remainder picks either.
  return static_cast<int>(a + static_cast<std::int64_t>(random.NextUInt() % span));
}

}  // namespace

template <>
float Generative<float>::GenerateValue(Random& random) {
  if (Mode == GenerativeMode::Constant) value = Constant;
  if (Mode == GenerativeMode::RandomBetweenTwoConstants)
    value = random.Range(ConstantMin, ConstantMax);
  return value;
}

template <>
int Generative<int>::GenerateValue(Random& random) {
  if (Mode == GenerativeMode::Constant) value = Constant;
  if (Mode == GenerativeMode::RandomBetweenTwoConstants)
    value = DrawInclusive(random, ConstantMin, ConstantMax);
  return value;
}

template <>
glm::vec3 Generative<glm::vec3>::GenerateValue(Random& random) {
  if (Mode == GenerativeMode::Constant) value = Constant;
  if (Mode == GenerativeMode::RandomBetweenTwoConstants) {
    // Each axis takes its own draw, in x, y, z order; reordering them would change the results of
    // a seeded sequence.
    value.x = random.Range(ConstantMin.x, ConstantMax.x);
    value.y = random.Range(ConstantMin.y, ConstantMax.y);
    value.z = random.Range(ConstantMin.z, ConstantMax.z);
  }
  return value;
}

}  // namespace sj
