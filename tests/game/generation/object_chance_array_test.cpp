// The weighted table: a draw of 1..100 walks the running sum, the last entry takes what the
// weights leave short, an empty table gives none, and a seed other than -1 makes the draw repeat.
#include "game/generation/object_chance_array.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/random.h"

namespace sj {
namespace {

using IntTable = ObjectChanceArray<int>;

IntTable TableOf(const std::vector<int>& chances) {
  IntTable table;
  for (std::size_t i = 0; i < chances.size(); ++i)
    table.ObjectChanceEntries.push_back({static_cast<int>(i), chances[i]});
  return table;
}

// Each case: the weights and, for every draw from 1 to 100, the entry it gives, as runs of draws
// ("up to draw 30: entry 0").
struct DrawCase {
  const char* Label;
  std::vector<int> Chances;
  std::vector<std::pair<int, int>> UpToDrawEntry;
};

class ChanceDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ChanceDrawTest, EveryDrawGivesItsEntry) {
  const DrawCase& c = GetParam();
  const IntTable table = TableOf(c.Chances);
  int draw = 1;
  for (const auto& [upTo, entry] : c.UpToDrawEntry)
    for (; draw <= upTo; ++draw) EXPECT_EQ(table.GetObjectByDraw(draw), entry) << "draw " << draw;
  EXPECT_EQ(draw, 101) << "the case covers every draw";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ChanceDrawTest,
    ::testing::Values(DrawCase{"ThirtySeventy", {30, 70}, {{30, 0}, {100, 1}}},
                      DrawCase{"ShortTableGivesTheRestToTheLast", {30, 30}, {{30, 0}, {100, 1}}},
                      DrawCase{"ZeroWeightIsSkipped", {0, 40, 60}, {{40, 1}, {100, 2}}},
                      DrawCase{"ZeroWeightLastTakesTheShortfall", {50, 0}, {{50, 0}, {100, 1}}},
                      DrawCase{"PastOneHundredIsNeverDrawn", {60, 60, 10}, {{60, 0}, {100, 1}}}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST(ObjectChanceArrayTest, EmptyTableAndOutOfRangeIndexGiveNone) {
  Random random(1);
  const IntTable empty;
  EXPECT_EQ(empty.GetObjectByChance(random, -1), std::nullopt);
  EXPECT_EQ(empty.GetObjectByIndex(0), std::nullopt);
  const IntTable table = TableOf({30, 70});
  EXPECT_EQ(table.GetObjectByIndex(1), 1);
  EXPECT_EQ(table.GetObjectByIndex(2), std::nullopt);
}

TEST(ObjectChanceArrayTest, SeedReseedsTheSharedGeneratorAndMinusOneDoesNot) {
  const IntTable table = TableOf({10, 20, 30, 40});
  Random expected(42);
  const int draw = expected.Range(1, 101);
  Random shared(7);
  EXPECT_EQ(table.GetObjectByChance(shared, 42), table.GetObjectByDraw(draw));
  EXPECT_EQ(shared.GetState(), expected.GetState());
  // -1 draws on from where the generator stands.
  const int next = expected.Range(1, 101);
  EXPECT_EQ(table.GetObjectByChance(shared, -1), table.GetObjectByDraw(next));
  EXPECT_EQ(shared.GetState(), expected.GetState());
}

}  // namespace
}  // namespace sj
