/*
 * Checks values that are either fixed or drawn between two constants, for whole numbers, floats
 * and vectors. A draw takes the caller's random generator, returns the value and keeps it, and
 * later reads give the kept value without touching the generator. Seeds are fixed, so a run
 * repeats exactly.
 */
#include "game/utilities/generative.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "platform/core/random.h"

namespace sj {
namespace {

// Stands outside the modes the type handles; a draw in it must change neither the kept value nor
// the generator.
constexpr GenerativeMode kUnknownMode = static_cast<GenerativeMode>(2);

struct IntCase {
  const char* name;
  GenerativeMode mode;
  int constant, min, max;
  std::set<int> drawn;  // every value the draws must give, and nothing else
  // Lets the test framework print a failing case by its name instead of as raw bytes.
  friend void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }
};

class IntGenerativeTest : public testing::TestWithParam<IntCase> {};

TEST_P(IntGenerativeTest, DrawsExactlyTheExpectedValues) {
  const IntCase& c = GetParam();
  IntGenerative g;
  g.Mode = c.mode;
  g.Constant = c.constant;
  g.ConstantMin = c.min;
  g.ConstantMax = c.max;
  Random random(7);
  std::set<int> drawn;
  // No case has more than four possible values, so 400 draws practically cannot miss one.
  for (int i = 0; i < 400; ++i) {
    const int value = g.GenerateValue(random);
    EXPECT_EQ(value, g.Value());
    drawn.insert(value);
  }
  EXPECT_EQ(drawn, c.drawn);
}

// Both ends can be drawn, in either order. The INT_MAX case would overflow if the range were
// handled as an excluded end of max + 1. The unknown mode gives 0, the value held before anything
// was drawn.
const IntCase kIntCases[] = {
    {"Constant", GenerativeMode::Constant, 7, 1, 3, {7}},
    {"BothEndsIncluded", GenerativeMode::RandomBetweenTwoConstants, 7, 1, 3, {1, 2, 3}},
    {"EndsInEitherOrder", GenerativeMode::RandomBetweenTwoConstants, 7, 3, 1, {1, 2, 3}},
    {"AcrossZero", GenerativeMode::RandomBetweenTwoConstants, 0, -2, 1, {-2, -1, 0, 1}},
    {"EqualEnds", GenerativeMode::RandomBetweenTwoConstants, 7, 5, 5, {5}},
    {"UpToIntMax", GenerativeMode::RandomBetweenTwoConstants, 0, INT_MAX - 1, INT_MAX,
     {INT_MAX - 1, INT_MAX}},
    {"UnknownModeKeepsTheValue", kUnknownMode, 7, 1, 3, {0}},
};
INSTANTIATE_TEST_SUITE_P(Cases, IntGenerativeTest, testing::ValuesIn(kIntCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GenerativeTest, FloatsDrawInsideBothEndsAndConstantsAreExact) {
  Random random(3);
  FloatGenerative between = FloatGenerative::Between(0.5f, 1.5f);
  // Both start outside the range, so the first draw replaces them.
  float lowest = 2, highest = 0;
  for (int i = 0; i < 1000; ++i) {
    const float value = between.GenerateValue(random);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_GE(lowest, 0.5f);
  EXPECT_LE(highest, 1.5f);
  // 1000 draws over a width of 1 put about ten within 0.01 of each end.
  EXPECT_LT(lowest, 0.51f);
  EXPECT_GT(highest, 1.49f);
  FloatGenerative fixed = FloatGenerative::Fixed(2.5f);
  EXPECT_EQ(fixed.GenerateValue(random), 2.5f);
}

TEST(GenerativeTest, VectorsDrawEachComponentInItsOwnRange) {
  Random random(5);
  Vector3Generative g = Vector3Generative::Between({0, 10, -1}, {1, 20, -1});
  for (int i = 0; i < 200; ++i) {
    const glm::vec3 v = g.GenerateValue(random);
    EXPECT_TRUE(v.x >= 0 && v.x <= 1) << v.x;
    EXPECT_TRUE(v.y >= 10 && v.y <= 20) << v.y;
    EXPECT_EQ(v.z, -1);
  }
  EXPECT_EQ(Vector3Generative::Fixed({1, 2, 3}).GenerateValue(random), glm::vec3(1, 2, 3));
}

TEST(GenerativeTest, ReadingGivesTheLastDrawWithoutDrawingAgain) {
  Random random(11);
  FloatGenerative g = FloatGenerative::Between(0, 100);
  const float drawn = g.GenerateValue(random);
  // Taken after the draw, so any draw hidden in the conversion or in Value would show as a changed
  // state.
  const Random::State state = random.GetState();
  const float read = g;
  EXPECT_EQ(read, drawn);
  EXPECT_EQ(g.Value(), drawn);
  EXPECT_EQ(random.GetState(), state);

  // A mode the type does not know keeps what was drawn last.
  g.Mode = kUnknownMode;
  EXPECT_EQ(g.GenerateValue(random), drawn);
  EXPECT_EQ(random.GetState(), state);
}

}  // namespace
}  // namespace sj
