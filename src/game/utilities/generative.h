// A small tunable value that is either a constant or drawn between two constants each time it is
// generated: FloatGenerative, IntGenerative, Vector3Generative. Enemies and their actions draw
// their timings and distances from these; fades use them too.
#pragma once

#include <glm/vec3.hpp>

namespace sj {

class Random;

enum class GenerativeMode : int {
  Constant = 0,
  RandomBetweenTwoConstants = 1,
};

// Rules: GenerateValue sets and returns the current value: the constant, or a uniform draw
// between ConstantMin and ConstantMax (both ends included; integers whole numbers, vectors per
// component; the order of the two ends does not matter). In a mode it does not know (data may
// hold any number) the current value stays. Reading the value never draws.
template <class T>
struct Generative {
  GenerativeMode Mode = GenerativeMode::Constant;
  T Constant{};
  T ConstantMin{};
  T ConstantMax{};

  static Generative Fixed(T constant) {
    Generative g;
    g.Constant = constant;
    return g;
  }
  static Generative Between(T min, T max) {
    Generative g;
    g.Mode = GenerativeMode::RandomBetweenTwoConstants;
    g.ConstantMin = min;
    g.ConstantMax = max;
    return g;
  }

  T GenerateValue(Random& random);
  const T& Value() const { return value; }
  operator T() const { return value; }

 private:
  T value{};
};

using FloatGenerative = Generative<float>;
using IntGenerative = Generative<int>;
using Vector3Generative = Generative<glm::vec3>;

template <>
float Generative<float>::GenerateValue(Random& random);
template <>
int Generative<int>::GenerateValue(Random& random);
template <>
glm::vec3 Generative<glm::vec3>::GenerateValue(Random& random);

}  // namespace sj
