// Gradients in their stored form from arbitrary bytes: never a crash, and an accepted gradient
// evaluates to finite colours everywhere.
#include <cstddef>
#include <cstdint>

#include <glm/vec4.hpp>

#include "fuzz_support.h"
#include "platform/animation/gradient.h"
#include "platform/core/data_reader.h"

int FuzzGradient(const std::uint8_t* data, std::size_t size) {
  using namespace sj::fuzz;
  sj::DataReader reader("fuzz.json", "gradient left out");
  if (!reader.Parse(Text(data, size))) return 0;
  const auto gradient = sj::ReadGradient(reader.Root());
  if (!gradient) return 0;
  for (float t : {-1.f, 0.f, 0.25f, 0.5f, 1.f, 2.f}) {
    const glm::vec4 c = gradient->Evaluate(t);
    Check(Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a), "a colour that is not finite");
  }
  return 0;
}
