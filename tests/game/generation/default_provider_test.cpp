/*
 * Checks which piece a DefaultProvider hands out next: the order among ordinary pieces, the
 * numbered special pieces, and when a sequence repeats. MakeProvider assigns the settings and
 * initialises, then Take draws a run of results, so tests compare whole sequences of template
 * addresses. The scene holds the shared state: its level manager supplies the number used for
 * seeding, and its random generator must come out unchanged.
 */
#include "game/generation/default_provider.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "generation_test_support.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

using testing_generation::PointTemplate;

class DefaultProviderTest : public testing::Test {
 protected:
  // The fields are filled before Initialize, which builds the selector that makes the choices.
  // Every call adds a new provider to the same scene, so two calls give independent histories. The
  // parent matters when a level object above the provider should supply the level number.
  DefaultProvider& MakeProvider(std::vector<const ObjectTemplate*> pieces,
                                std::vector<SpecialPiece> special = {}, bool keepSame = false,
                                Transform* parent = nullptr) {
    auto& provider = scene.CreateObject("Pieces", parent).AddComponent<DefaultProvider>();
    provider.pieces = std::move(pieces);
    provider.specialPieces = std::move(special);
    provider.KeepSameLevels = keepSame;
    provider.Initialize();
    return provider;
  }
  std::vector<const ObjectTemplate*> Take(DefaultProvider& provider, int count) {
    std::vector<const ObjectTemplate*> out;
    for (int i = 0; i < count; ++i) out.push_back(provider.Provide());
    return out;
  }

  Scene scene;
  ObjectTemplate a = PointTemplate("A"), b = PointTemplate("B"), c = PointTemplate("C"),
                 d = PointTemplate("D"), e = PointTemplate("E"), s = PointTemplate("S");
};

TEST_F(DefaultProviderTest, NeverChosenFirstThenTheLeastRecentlyChosenHalf) {
  DefaultProvider& provider = MakeProvider({&a, &b, &c});
  const auto chosen = Take(provider, 40);
  // The first three draws may come in any order, so they are compared as a set: three draws giving
  // three different pieces means none was repeated early.
  EXPECT_EQ(std::set<const ObjectTemplate*>(chosen.begin(), chosen.begin() + 3),
            (std::set<const ObjectTemplate*>{&a, &b, &c}));
  // From the fourth on: one of ceil(3 * 0.5) = 2 least recently chosen, so never the last one.
  for (std::size_t i = 3; i < chosen.size(); ++i) EXPECT_NE(chosen[i], chosen[i - 1]) << i;
}

TEST_F(DefaultProviderTest, SpecialPiecesTakeTheirNumbers) {
  // The two numbers are the first position and the repeat interval, with positions counted from 1.
  // {5, 0} gives the special piece at 5 alone, while {5, 3} gives it at 5, 8, 11 and 14.
  DefaultProvider& once = MakeProvider({&a}, {{&s, 5, 0}});
  DefaultProvider& every = MakeProvider({&a}, {{&s, 5, 3}});
  const auto onceChosen = Take(once, 14);
  const auto everyChosen = Take(every, 14);
  for (int number = 1; number <= 14; ++number) {
    EXPECT_EQ(onceChosen[number - 1] == &s, number == 5) << number;
    EXPECT_EQ(everyChosen[number - 1] == &s, number >= 5 && (number - 5) % 3 == 0) << number;
  }
}

TEST_F(DefaultProviderTest, KeepSameLevelsSeedsByTheLevelNumber) {
  auto& levelManager = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  levelManager.SetLevel(3);
  const std::vector<const ObjectTemplate*> pieces{&a, &b, &c, &d, &e};
  const auto third = Take(MakeProvider(pieces, {}, true), 12);
  // This second provider has no history in common with the first, so an equal sequence can come
  // from the level seed alone.
  EXPECT_EQ(Take(MakeProvider(pieces, {}, true), 12), third);

  // A level's own number (its LevelInfo) wins over the current one.
  SceneObject& level = scene.CreateObject("Level 3");
  level.AddComponent<LevelInfo>().SetLevel(3);
  levelManager.SetLevel(9);
  EXPECT_EQ(Take(MakeProvider(pieces, {}, true, &level.GetTransform()), 12), third);
  // Without a level object above it, the provider falls back to the current level, now 9, and the
  // sequence differs.
  EXPECT_NE(Take(MakeProvider(pieces, {}, true), 12), third);
}

TEST_F(DefaultProviderTest, ResetReplaysAndALevelChangeReseeds) {
  auto& levelManager = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  const std::vector<const ObjectTemplate*> pieces{&a, &b, &c, &d, &e};
  DefaultProvider& provider = MakeProvider(pieces, {}, true);
  const auto first = Take(provider, 10);
  provider.ResetState();
  EXPECT_EQ(Take(provider, 10), first);

  // The change forgets the choices and seeds by the new level; the sequence number stays.
  levelManager.GoToLevelImmediate(4);
  EXPECT_TRUE(provider.Choices().map.empty());
  // The level change alone doesn't rewind the sequence number, so a reset is needed before the
  // draws can be compared from the start.
  provider.ResetState();
  const auto fourth = Take(provider, 10);
  levelManager.GoToLevelImmediate(1);
  provider.ResetState();
  // Matching the very first run also shows that a fresh level manager seeds like level 1.
  EXPECT_EQ(Take(provider, 10), first);
  levelManager.GoToLevelImmediate(4);
  provider.ResetState();
  EXPECT_EQ(Take(provider, 10), fourth);
}

TEST_F(DefaultProviderTest, ADestroyedProviderNoLongerHearsLevelChanges) {
  auto& levelManager = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  DefaultProvider& provider = MakeProvider({&a});
  provider.Initialize();  // a second selector replaces the first, which lets go of the event
  scene.Destroy(provider.Object());
  // The frame lets the requested destruction take effect before the level changes.
  scene.RunFrame(1.0f / 60);
  levelManager.GoToLevelImmediate(3);  // must not reach the gone selectors
  SUCCEED();
}

TEST_F(DefaultProviderTest, NoCandidateGivesNoneAndTheSharedGeneratorIsUntouched) {
  scene.GetRandom().InitState(77);
  // The state is saved before either provider exists. Building them, a draw with no pieces and
  // twenty real draws must all leave the scene's generator as it was.
  const Random::State shared = scene.GetRandom().GetState();
  DefaultProvider& empty = MakeProvider({});
  EXPECT_EQ(empty.Provide(), nullptr);
  DefaultProvider& provider = MakeProvider({&a, &b, &c, &d});
  Take(provider, 20);
  EXPECT_EQ(scene.GetRandom().GetState(), shared);
}

}  // namespace
}  // namespace sj
