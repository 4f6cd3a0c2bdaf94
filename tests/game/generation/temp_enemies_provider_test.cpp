/*
 * Checks which enemy template TempEnemiesProvider picks for a level. A new type unlocks every
 * newUnlockEvery levels and comes alone on the level that unlocks it; the levels between draw from
 * the types unlocked so far, and a level keeps its draw. Calls without a number read the current
 * level from the scene's LevelManager, which tests add only when they need it. Unusable settings
 * lead to a fallback type or to null, and the captured log shows what was reported.
 */
#include "game/generation/temp_enemies_provider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// The level numbers and type sets below are written for this count: at a pace of 4 the last type
// unlocks on level 17.
constexpr int kTypes = 5;

// Five typed enemy templates "Type 0".."Type 4" and a tutorial boxer, registered in the scene.
class TempEnemiesProviderTest : public testing::Test {
 protected:
  TempEnemiesProviderTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    for (int type = 0; type < kTypes; ++type) types.push_back({"Type " + std::to_string(type), {}});
    // Registered in a second loop because the registry hands back the address it was given, and a
    // growing vector would move templates that are already registered.
    for (const ObjectTemplate& t : types) scene.Templates().Register(t);
    scene.Templates().Register(tutorial);
  }

  LevelManager& AddLevelManager() {
    return scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  }
  // A template's index in the list is its type number. The count must not exceed kTypes, as no
  // further names are registered.
  TempEnemiesProvider& AddProvider(int typeCount = kTypes) {
    auto& provider = scene.CreateObject("Typed Enemies").AddComponent<TempEnemiesProvider>();
    for (int type = 0; type < typeCount; ++type)
      provider.enemiesTemplates.push_back(scene.Templates().Find("Type " + std::to_string(type)));
    provider.TutorialBoxer = scene.Templates().Find("Tutorial Boxer");
    return provider;
  }

  // The type number of a template, or -1 for none.
  static int TypeOf(const ObjectTemplate* picked) {
    // The search is pinned to position 0, so it tests for the prefix; "Tutorial Boxer" fails it
    // and gives -1, while "Type 3" goes on to give 3.
    if (!picked || picked->Name.rfind("Type ", 0) != 0) return -1;
    return std::stoi(picked->Name.substr(5));
  }

  // The order of these members matters: the templates are declared before the scene and so outlive
  // it, and the capture comes after the scene whose log it is built on.
  std::vector<ObjectTemplate> types;
  ObjectTemplate tutorial{"Tutorial Boxer", {}};
  Scene scene;
  LogCapture capture;
};

// --- Unlock order --------------------------------------------------------------------------------

struct UnlockCase {
  int level;
  std::set<int> possible;  // the types the level may meet
};

class UnlockOrderTest : public TempEnemiesProviderTest,
                        public testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockOrderTest, TypesUnlockEveryFourLevelsAndANewTypeComesAlone) {
  const UnlockCase& c = GetParam();
  LevelManager& levelManager = AddLevelManager();
  TempEnemiesProvider& provider = AddProvider();
  levelManager.GoToLevelImmediate(c.level);
  // If the jump did not take, the picks below would be judged against the wrong level.
  ASSERT_EQ(levelManager.Level(), c.level);

  const int picked = TypeOf(provider.GetTemplate());
  EXPECT_TRUE(c.possible.count(picked)) << "level " << c.level << " gave type " << picked;
  // Fixed per level: playing it again, after other draws, meets the same type.
  scene.GetRandom().InitState(c.level * 977 + 3);
  // The shared generator now stands somewhere else, so an equal pick cannot rest on its state.
  scene.GetRandom().NextUInt();
  EXPECT_EQ(TypeOf(provider.GetTemplate()), picked) << "level " << c.level;
}

// At a pace of 4, type t first comes on level 1 + 4 * t, hence alone on 5, 9, 13 and 17. Level 10
// has (10 - 1) / 4 = 2 unlocks behind it and draws from types 0 to 2. Level 21 would bring a sixth
// type, but there are five, so it draws from all of them.
INSTANTIATE_TEST_SUITE_P(EveryFourLevels, UnlockOrderTest,
                         testing::Values(UnlockCase{1, {0}}, UnlockCase{2, {0}}, UnlockCase{4, {0}},
                                         UnlockCase{5, {1}}, UnlockCase{6, {0, 1}},
                                         UnlockCase{8, {0, 1}}, UnlockCase{9, {2}},
                                         UnlockCase{10, {0, 1, 2}}, UnlockCase{13, {3}},
                                         UnlockCase{17, {4}}, UnlockCase{21, {0, 1, 2, 3, 4}},
                                         UnlockCase{400, {0, 1, 2, 3, 4}}),
                         [](const testing::TestParamInfo<UnlockCase>& info) {
                           // GoogleTest needs these names to be unique, so a level can appear in
                           // only one case.
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(TempEnemiesProviderTest, LevelsBetweenUnlocksMeetEveryUnlockedType) {
  AddLevelManager();
  TempEnemiesProvider& provider = AddProvider();
  std::set<int> early, late;
  // Levels 6..8, 10..12 and 14..16 draw from types 0..1, 0..2 and 0..3 in turn.
  for (int level : {6, 7, 8, 10, 11, 12, 14, 15, 16})
    early.insert(TypeOf(provider.GetTemplate(level)));
  // From level 18 on the whole roster is open, and these 58 levels must meet each type at least
  // once.
  for (int level = 22; level < 80; ++level) late.insert(TypeOf(provider.GetTemplate(level)));
  EXPECT_EQ(late, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_GE(early.size(), 2u);
  // Type 4 unlocks on level 17, one after the last level asked for here.
  EXPECT_FALSE(early.count(4));
}

TEST_F(TempEnemiesProviderTest, ALevelAheadCountsItsOwnNumberWhenAsked) {
  LevelManager& levelManager = AddLevelManager();
  TempEnemiesProvider& provider = AddProvider();
  levelManager.GoToLevelImmediate(2);
  // Level 5, generated while level 2 is played, still shows its new type alone.
  EXPECT_EQ(TypeOf(provider.GetTemplate(5)), 1);
  // Asking ahead leaves the current level alone: it is still 2, where only type 0 is open.
  EXPECT_EQ(TypeOf(provider.GetTemplate()), 0);
}

TEST_F(TempEnemiesProviderTest, AnotherUnlockPaceMovesTheFirstLevelOfEachType) {
  AddLevelManager();
  TempEnemiesProvider& provider = AddProvider();
  // The pace is read on each call, so changing it takes effect at once. With 2, type t comes first
  // on level 1 + 2 * t: 3, 5 and 9 for types 1, 2 and 4.
  provider.newUnlockEvery = 2;
  EXPECT_EQ(TypeOf(provider.GetTemplate(3)), 1);
  EXPECT_EQ(TypeOf(provider.GetTemplate(5)), 2);
  EXPECT_EQ(TypeOf(provider.GetTemplate(9)), 4);
  // Every level is now an unlock level, so each shows its new type alone until the roster ends.
  provider.newUnlockEvery = 1;
  for (int level = 1; level <= kTypes; ++level)
    EXPECT_EQ(TypeOf(provider.GetTemplate(level)), level - 1) << level;
}

// --- The tutorial fight --------------------------------------------------------------------------

TEST_F(TempEnemiesProviderTest, TheTutorialBoxerIsTheEnemyOfTheVeryFirstPartOnly) {
  TempEnemiesProvider& provider = AddProvider();
  EXPECT_EQ(provider.GetTutorialTemplate(1, 0), &tutorial);
  EXPECT_EQ(provider.GetTutorialTemplate(1, 1), nullptr);
  EXPECT_EQ(provider.GetTutorialTemplate(2, 0), nullptr);
  // Level 0 does not count as the first level here, unlike in GetTemplate, which falls back to the
  // first type.
  EXPECT_EQ(provider.GetTutorialTemplate(0, 0), nullptr);
  // Null is the ordinary answer for other parts and is not logged.
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TempEnemiesProviderTest, WithoutATutorialBoxerTheFirstPartKeepsItsEnemies) {
  TempEnemiesProvider& provider = AddProvider();
  provider.TutorialBoxer = nullptr;
  // The result is the same null as for any later part, so only the log line reveals that the boxer
  // is not set.
  EXPECT_EQ(provider.GetTutorialTemplate(1, 0), nullptr);
  EXPECT_TRUE(capture.Contains("has no TutorialBoxer"));
}

// --- Bad inputs ----------------------------------------------------------------------------------

TEST_F(TempEnemiesProviderTest, AnEmptyRosterGivesNothingWithALine) {
  AddLevelManager();
  // With a level manager present, the empty roster is the only thing to report.
  TempEnemiesProvider& provider = AddProvider(0);
  EXPECT_EQ(provider.GetTemplate(), nullptr);
  EXPECT_EQ(provider.GetTemplate(21), nullptr);
  EXPECT_TRUE(capture.Contains("holds no enemy boxer template"));
}

TEST_F(TempEnemiesProviderTest, ALevelBelowOneMeetsTheFirstTypeWithALine) {
  AddLevelManager();
  TempEnemiesProvider& provider = AddProvider();
  for (int level : {0, -1, -400}) {
    // Emptied for each level, so that a line from the previous round cannot satisfy the check.
    capture.Clear();
    EXPECT_EQ(TypeOf(provider.GetTemplate(level)), 0) << level;
    EXPECT_TRUE(capture.Contains("level " + std::to_string(level) + " is below 1")) << level;
  }
}

TEST_F(TempEnemiesProviderTest, WithoutALevelManagerTheFirstLevelsRosterComes) {
  TempEnemiesProvider& provider = AddProvider();
  // No current level can be read, so level 1 is assumed, where only type 0 is open.
  EXPECT_EQ(TypeOf(provider.GetTemplate()), 0);
  EXPECT_TRUE(capture.Contains("no LevelManager in the scene"));
}

TEST_F(TempEnemiesProviderTest, NoUnlockPaceKeepsTheFirstType) {
  AddLevelManager();
  TempEnemiesProvider& provider = AddProvider();
  // Neither value can serve as a pace, and both keep type 0 even on level 1000. Only the negative
  // one is logged; 0 passes silently.
  for (int every : {0, -4}) {
    provider.newUnlockEvery = every;
    capture.Clear();
    for (int level : {1, 2, 5, 21, 1000}) EXPECT_EQ(TypeOf(provider.GetTemplate(level)), 0);
    EXPECT_EQ(capture.Contains("below 0"), every < 0) << every;
  }
}

TEST_F(TempEnemiesProviderTest, AShortRosterStopsUnlockingAtItsLastType) {
  AddLevelManager();
  TempEnemiesProvider& provider = AddProvider(2);
  EXPECT_EQ(TypeOf(provider.GetTemplate(5)), 1);
  std::set<int> seen;
  // The range includes levels 9 and 13, where a longer roster would bring types 2 and 3; here the
  // picks stay within the two that exist.
  for (int level = 6; level < 60; ++level) seen.insert(TypeOf(provider.GetTemplate(level)));
  EXPECT_EQ(seen, (std::set<int>{0, 1}));
}

}  // namespace
}  // namespace sj
