// The scene's one shared random generator (xorshift128): integer seeding, a savable and
// restorable state so that a level's choices repeat, uniform ranges and sphere points.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace sj {

class Random {
 public:
  struct State {
    std::uint32_t s0, s1, s2, s3;
    bool operator==(const State&) const = default;
  };

  Random() { InitState(0); }
  explicit Random(int seed) { InitState(seed); }

  void InitState(int seed);
  State GetState() const { return state; }
  void SetState(const State& s);

  // Integers: min inclusive, max exclusive; min >= max gives min.
  int Range(int min, int max);
  // Floats: both ends inclusive.
  float Range(float min, float max);
  // A float in 0..1, both ends included.
  float Value();
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();

  std::uint32_t NextUInt();

 private:
  State state{};
};

}  // namespace sj
