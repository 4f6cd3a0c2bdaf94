#include "game/generation/level_provider.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "generation_test_support.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

using testing_generation::PointTemplate;

class LevelProviderTest : public testing::Test {
 protected:
  LevelProvider& MakeProvider(std::vector<const ObjectTemplate*> levels,
                              std::vector<SpecialPiece> special = {}) {
    auto& provider = scene.CreateObject("Levels").AddComponent<LevelProvider>();
    provider.levels = std::move(levels);
    provider.specialLevels = std::move(special);
    provider.Initialize();
    return provider;
  }
  // The names of the templates of levels first..last, asked in order.
  std::string Names(LevelProvider& provider, int first, int last) {
    std::string names;
    for (int level = first; level <= last; ++level) {
      const ObjectTemplate* chosen = provider.Provide(level);
      if (!names.empty()) names += ' ';
      names += chosen ? chosen->Name : std::string("-");
    }
    return names;
  }

  Scene scene;
  ObjectTemplate t0 = PointTemplate("T0"), t1 = PointTemplate("T1"), t2 = PointTemplate("T2"),
                 t3 = PointTemplate("T3"), s = PointTemplate("S"), s2 = PointTemplate("S2");
};

TEST_F(LevelProviderTest, ListOrderFirstThenTheLeastRecentlyUsedHalf) {
  // floor(3 * 0.5) = 1: after the first pass only the least recently used one can come.
  LevelProvider& provider = MakeProvider({&t0, &t1, &t2});
  EXPECT_EQ(Names(provider, 1, 9), "T0 T1 T2 T0 T1 T2 T0 T1 T2");
}

TEST_F(LevelProviderTest, SpecialLevelsTakeTheirNumbersWhileRegularDistancesKeepGrowing) {
  LevelProvider& provider = MakeProvider({&t0, &t1, &t2}, {{&s, 5, 5}});
  // Level 6 weighs T0 (chosen at 4), T1 (at 2) and T2 (at 3): T1 waited longest.
  EXPECT_EQ(Names(provider, 1, 15), "T0 T1 T2 T0 S T1 T2 T0 T1 S T2 T0 T1 T2 S");
}

TEST_F(LevelProviderTest, SpecialLevelWithoutRepeatAppliesOnce) {
  LevelProvider& provider = MakeProvider({&t0}, {{&s, 3, 0}});
  EXPECT_EQ(Names(provider, 1, 7), "T0 T0 S T0 T0 T0 T0");
}

TEST_F(LevelProviderTest, SpecialLevelsOfOneNumberAreCandidatesTogether) {
  LevelProvider& provider = MakeProvider({&t0}, {{&s, 2, 2}, {&s2, 2, 2}});
  EXPECT_EQ(Names(provider, 1, 8), "T0 S T0 S2 T0 S T0 S2");
}

TEST_F(LevelProviderTest, ALevelKeepsItsTemplateAcrossLaterAsksAndInitializations) {
  LevelProvider& inOrder = MakeProvider({&t0, &t1, &t2, &t3});
  const std::string expected = Names(inOrder, 1, 40);

  // Asking for 40 first fills 1..40 in one pass with the same draws.
  LevelProvider& jumping = MakeProvider({&t0, &t1, &t2, &t3});
  const ObjectTemplate* fortieth = jumping.Provide(40);
  EXPECT_EQ(Names(jumping, 1, 40), expected);
  EXPECT_EQ(jumping.Provide(40), fortieth);

  jumping.Initialize();
  EXPECT_EQ(Names(jumping, 1, 40), expected);
}

TEST_F(LevelProviderTest, InitializeRestartsTheDrawsWithoutTouchingTheSharedGenerator) {
  scene.GetRandom().InitState(1234);
  const Random::State shared = scene.GetRandom().GetState();

  // Levels 1-4 take the list in order without a draw; level 5 makes the first draw, an index
  // into the two least recently used (T0 and T1). After Initialize level 6 draws that same index
  // again: into T1, T2 (after T0) or T0, T2 (after T1).
  LevelProvider& provider = MakeProvider({&t0, &t1, &t2, &t3});
  EXPECT_EQ(Names(provider, 1, 4), "T0 T1 T2 T3");
  const ObjectTemplate* fifth = provider.Provide(5);
  ASSERT_TRUE(fifth == &t0 || fifth == &t1);
  provider.Initialize();
  EXPECT_EQ(provider.Provide(6), fifth == &t0 ? &t1 : &t2);

  // The same history gives the same draws.
  LevelProvider& again = MakeProvider({&t0, &t1, &t2, &t3});
  Names(again, 1, 5);
  again.Initialize();
  EXPECT_EQ(Names(again, 6, 30), Names(provider, 6, 30));
  EXPECT_EQ(scene.GetRandom().GetState(), shared);
}

TEST_F(LevelProviderTest, NumbersOfZeroOrBelowAndEmptyListsGiveNoTemplate) {
  LevelProvider& provider = MakeProvider({&t0});
  EXPECT_EQ(provider.Provide(0), nullptr);
  EXPECT_EQ(provider.Provide(-4), nullptr);
  EXPECT_EQ(provider.Provide(1), &t0);

  LevelProvider& empty = MakeProvider({});
  EXPECT_EQ(empty.Provide(3), nullptr);
  EXPECT_EQ(empty.Provide(1), nullptr);
}

TEST_F(LevelProviderTest, ProvideWithoutANumberUsesTheCurrentLevel) {
  auto& manager = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  manager.SetLevel(2);
  LevelProvider& provider = MakeProvider({&t0, &t1, &t2});
  EXPECT_EQ(provider.Provide(), &t1);
}

TEST_F(LevelProviderTest, AbsurdLevelNumbersFoldBackInsteadOfStalling) {
  LogCapture log(scene.GetLog());
  LevelProvider& provider = MakeProvider({&t0, &t1, &t2});
  EXPECT_EQ(provider.Provide(LevelSelector::MAX_LEVEL_NUMBER + 2), provider.Provide(2));
  EXPECT_TRUE(log.Contains("folded back"));
}

TEST_F(LevelProviderTest, ResetsAreNotSupported) {
  LevelProvider& provider = MakeProvider({&t0});
  EXPECT_THROW(provider.ResetState(), std::logic_error);
  EXPECT_THROW(provider.Adapter().Reset(), std::logic_error);
  ASSERT_TRUE(provider.Adapter().Selector);
  EXPECT_THROW(provider.Adapter().Selector->Reset(), std::logic_error);
}

}  // namespace
}  // namespace sj
