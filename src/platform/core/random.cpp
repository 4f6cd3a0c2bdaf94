#include "platform/core/random.h"

#include <cmath>

namespace sj {

void Random::InitState(int seed) {
  // Each word follows from the previous one by the classic Mersenne-twister seeding step.
  std::uint32_t s = static_cast<std::uint32_t>(seed);
  state.s0 = s;
  state.s1 = state.s0 * 1812433253u + 1u;
  state.s2 = state.s1 * 1812433253u + 1u;
  state.s3 = state.s2 * 1812433253u + 1u;
}

void Random::SetState(const State& s) {
  state = s;
  // The all-zero state is a fixed point of xorshift; never let it stick.
  if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) InitState(0);
}

std::uint32_t Random::NextUInt() {
  std::uint32_t t = state.s0 ^ (state.s0 << 11);
  state.s0 = state.s1;
  state.s1 = state.s2;
  state.s2 = state.s3;
  state.s3 = state.s3 ^ (state.s3 >> 19) ^ t ^ (t >> 8);
  return state.s3;
}

int Random::Range(int min, int max) {
  if (min >= max) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::Value() {
  // 23 bits of mantissa spread over [0, 1] with both ends reachable.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
    if (len2 <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 1e-4f) return p / len;
  }
}

}  // namespace sj
