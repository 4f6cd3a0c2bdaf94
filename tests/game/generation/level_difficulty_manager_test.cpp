/*
 * Checks two jobs of a LevelDifficultyManager: picking an enemy template from the tier that fits
 * the part and level, and keeping a running win rate in the preferences. Template names begin with
 * their tier, so a test reads the chosen tier back from the pick. For the rate, Finish drives a
 * real LevelManager through a win or loss, and the difficulty manager listens and stores the
 * result. The last tests reopen the same data directory in a new scene to see the rate survive.
 */
#include "game/generation/level_difficulty_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/levels/level_controller.h"
#include "game/core/level_manager.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr float kFrame = 1.0f / 60;
// Tests use the stored key directly, to plant a rate before the manager exists or to read what it
// saved.
constexpr const char* kKey = LevelDifficultyManager::WIN_RATE_TRAIL_KEY;

enum class Tier { SuperEasy, Easy, Medium, Hard, Boss };

// The names must contain no space, because TierOf cuts a template name at its first one.
const char* TierName(Tier tier) {
  switch (tier) {
    case Tier::SuperEasy:
      return "SuperEasy";
    case Tier::Easy:
      return "Easy";
    case Tier::Medium:
      return "Medium";
    case Tier::Hard:
      return "Hard";
    case Tier::Boss:
      return "Boss";
  }
  return "?";
}

// Two enemy boxer templates per tier, named "<Tier> <n>" and registered in the scene, the way the
// content registers its boxers.
class TierTemplates {
 public:
  TierTemplates() {
    for (Tier tier : {Tier::SuperEasy, Tier::Easy, Tier::Medium, Tier::Hard, Tier::Boss})
      for (int n = 0; n < 2; ++n)
        templates.push_back({std::string(TierName(tier)) + " " + std::to_string(n), {}});
  }

  void Register(TemplateRegistry& registry) const {
    for (const ObjectTemplate& t : templates) registry.Register(t);
  }
  // The pointers come from the registry and not from this object's own list, so the tiers hold
  // what the scene knows under those names.
  static std::vector<const ObjectTemplate*> Of(const TemplateRegistry& registry, Tier tier) {
    const std::string name = TierName(tier);
    return {registry.Find(name + " 0"), registry.Find(name + " 1")};
  }

 private:
  std::vector<ObjectTemplate> templates;
};

// The tier a template came from, read back from its name.
std::string TierOf(const ObjectTemplate* picked) {
  if (!picked) return "none";
  // For example, "SuperEasy 1" has its space at index 9, so the first nine characters,
  // "SuperEasy", are returned. A null pick becomes "none", which matches no tier.
  return picked->Name.substr(0, picked->Name.find(' '));
}

class LevelDifficultyTest : public testing::Test {
 protected:
  // The capture needs the scene's log, so scene has to stay declared before it: members are built
  // in order of declaration. Stderr is turned off because many cases provoke log lines on purpose,
  // and the capture still receives them.
  LevelDifficultyTest() : capture(scene.GetLog()) {
    scene.GetLog().SetStderr(false);
    tiers.Register(scene.Templates());
  }

  LevelManager& AddLevelManager() {
    return scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  }
  LevelController& AddLevelController() {
    return scene.CreateObject("Level Controller").AddComponent<LevelController>();
  }
  // The tiers are filled inside the creation block, before the new component is released into the
  // scene. Passing false leaves them all empty for the tests of missing templates.
  LevelDifficultyManager& AddDifficulty(bool withTemplates = true) {
    scene.BeginCreation();
    auto& difficulty =
        scene.CreateObject("Level Difficulty").AddComponent<LevelDifficultyManager>();
    if (withTemplates) {
      const TemplateRegistry& registry = scene.Templates();
      difficulty.SuperEasyBoxerTemplates = TierTemplates::Of(registry, Tier::SuperEasy);
      difficulty.EasyBoxerTemplates = TierTemplates::Of(registry, Tier::Easy);
      difficulty.MediumBoxerTemplates = TierTemplates::Of(registry, Tier::Medium);
      difficulty.HardBoxerTemplates = TierTemplates::Of(registry, Tier::Hard);
      difficulty.BossBoxerTemplates = TierTemplates::Of(registry, Tier::Boss);
    }
    scene.EndCreation();
    return difficulty;
  }

  TierTemplates tiers;
  Scene scene;
  LogCapture capture;
};

// --- Tier by the part's place --------------------------------------------------------------------

struct TierCase {
  int islandProgress;
  int level;
  int bossLevelEvery;
  const char* tier;
};

class TierByPlaceTest : public LevelDifficultyTest, public testing::WithParamInterface<TierCase> {};

TEST_P(TierByPlaceTest, PicksFromTheTierOfThePartsPlace) {
  const TierCase& c = GetParam();
  AddLevelManager();
  AddLevelController().BossLevelEvery = c.bossLevelEvery;
  LevelDifficultyManager& difficulty = AddDifficulty();
  // The pick within a tier is random, so eight draws are made to show that no draw strays into
  // another tier.
  for (int draw = 0; draw < 8; ++draw)
    EXPECT_EQ(TierOf(difficulty.GetRandomEnemyBasedOnProgress(c.islandProgress, c.level)), c.tier);
}

// Part 0 and below are super easy, 1 is easy, 2 is medium, and 4 and above are medium again. In
// part 3 a level that divides evenly by the interval is a boss level: 12 with 3 is, 11 with 5
// isn't. An interval of 0 means no boss levels, so level 10 stays hard.
INSTANTIATE_TEST_SUITE_P(Places, TierByPlaceTest,
                         testing::Values(TierCase{-3, 1, 5, "SuperEasy"},
                                         TierCase{0, 1, 5, "SuperEasy"},
                                         TierCase{0, 10, 5, "SuperEasy"}, TierCase{1, 5, 5, "Easy"},
                                         TierCase{2, 5, 5, "Medium"}, TierCase{3, 10, 5, "Boss"},
                                         TierCase{3, 5, 5, "Boss"}, TierCase{3, 11, 5, "Hard"},
                                         TierCase{3, 4, 5, "Hard"}, TierCase{3, 12, 3, "Boss"},
                                         TierCase{3, 10, 0, "Hard"}, TierCase{4, 10, 5, "Medium"},
                                         TierCase{9, 1, 5, "Medium"}),
                         [](const testing::TestParamInfo<TierCase>& info) {
                           const TierCase& c = info.param;
                           // Test names can't contain a minus sign, so -3 becomes "PartMinus3".
                           return "Part" + std::string(c.islandProgress < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(c.islandProgress)) + "Level" +
                                  std::to_string(c.level) + "BossEvery" +
                                  std::to_string(c.bossLevelEvery);
                         });

TEST_F(LevelDifficultyTest, EachTierDrawsEveryTemplateFromTheSharedGenerator) {
  AddLevelManager();
  AddLevelController();
  LevelDifficultyManager& difficulty = AddDifficulty();
  std::set<const ObjectTemplate*> seen;
  // With two templates and an even draw, the chance that 32 draws miss one of them is about 1 in 2
  // billion.
  for (int draw = 0; draw < 32; ++draw) seen.insert(difficulty.GetMediumBoxerTemplate());
  EXPECT_EQ(seen.size(), 2u);

  // The same seed gives the same picks: the choice belongs to the scene's generator.
  auto picks = [&] {
    // Seeding inside the lambda restarts the generator on each call, so both calls below must give
    // the same 16 picks.
    scene.GetRandom().InitState(42);
    std::vector<const ObjectTemplate*> made;
    for (int draw = 0; draw < 16; ++draw)
      made.push_back(difficulty.GetRandomEnemyBasedOnProgress(0, 1));
    return made;
  };
  EXPECT_EQ(picks(), picks());
}

// --- Bad inputs ----------------------------------------------------------------------------------

TEST_F(LevelDifficultyTest, AnEmptyTierGivesNothingWithALineAndDrawsNothing) {
  AddLevelManager();
  AddLevelController();
  LevelDifficultyManager& difficulty = AddDifficulty(false);
  difficulty.EasyBoxerTemplates = TierTemplates::Of(scene.Templates(), Tier::Easy);
  const Random::State before = scene.GetRandom().GetState();

  EXPECT_EQ(difficulty.GetRandomEnemyBasedOnProgress(0, 1), nullptr);
  EXPECT_TRUE(capture.Contains("the super easy tier holds no enemy boxer template"));
  EXPECT_EQ(difficulty.GetRandomEnemyBasedOnProgress(3, 5), nullptr);
  EXPECT_TRUE(capture.Contains("the boss tier holds no enemy boxer template"));
  EXPECT_EQ(difficulty.GetHardBoxerTemplate(), nullptr);
  EXPECT_TRUE(capture.Contains("the hard tier holds no enemy boxer template"));
  // This check has to come before the easy pick below, which draws from a filled tier and may move
  // the generator.
  EXPECT_EQ(scene.GetRandom().GetState(), before);
  // The tiers that do hold templates still give them.
  EXPECT_EQ(TierOf(difficulty.GetRandomEnemyBasedOnProgress(1, 1)), "Easy");
}

TEST_F(LevelDifficultyTest, ALevelBelowOneIsNoBossLevelAndIsReported) {
  AddLevelManager();
  AddLevelController();
  LevelDifficultyManager& difficulty = AddDifficulty();
  // Both values divide evenly by 5, so a plain remainder test would take them for boss levels. The
  // capture is cleared each time so that the line found belongs to the level being tried.
  for (int level : {0, -5}) {
    capture.Clear();
    EXPECT_EQ(TierOf(difficulty.GetRandomEnemyBasedOnProgress(3, level)), "Hard") << level;
    EXPECT_TRUE(capture.Contains("level " + std::to_string(level) + " is below 1")) << level;
  }
  // The level matters for boss levels in part 3, so a bad one leaves the choice in part 1 as it
  // was.
  EXPECT_EQ(TierOf(difficulty.GetRandomEnemyBasedOnProgress(1, 0)), "Easy");
}

TEST_F(LevelDifficultyTest, WithoutALevelControllerNoLevelIsABossLevel) {
  LevelDifficultyManager& difficulty = AddDifficulty();
  EXPECT_EQ(TierOf(difficulty.GetRandomEnemyBasedOnProgress(3, 10)), "Hard");
  EXPECT_TRUE(capture.Contains("no LevelController in the scene"));
}

// --- The win rate --------------------------------------------------------------------------------

// Plays one level to the given end through the real state machine.
void Finish(LevelManager& levelManager, bool won) {
  // The state is checked first because a level may already be under way. The win or loss moves the
  // rate, and completing the level afterwards makes the manager ready for another call.
  if (levelManager.LevelState() != LevelStateType::Playing) levelManager.StartLevel();
  if (won)
    levelManager.WinLevel();
  else
    levelManager.LoseLevel();
  levelManager.CompleteLevel();
}

TEST_F(LevelDifficultyTest, WinsAndLossesMoveTheRateEighteenPercentOfTheWay) {
  LevelManager& levelManager = AddLevelManager();
  LevelDifficultyManager& difficulty = AddDifficulty();
  EXPECT_EQ(difficulty.WinRate(), 0.0f);
  EXPECT_FALSE(scene.Prefs().HasKey(kKey));

  float expected = 0;
  for (bool won : {true, true, false, true, false, false}) {
    Finish(levelManager, won);
    // A win closes 18% of the gap to 1 and a loss takes off 18% of the rate. From 0, two wins give
    // 0.18 and 0.3276, and the loss after them gives about 0.2686.
    expected = won ? expected + (1 - expected) * 0.18f : expected * 0.82f;
    EXPECT_NEAR(difficulty.WinRate(), expected, 1e-6f) << (won ? "win" : "loss");
    // The preferences are read after every level, so the rate must be saved with each result and
    // not at the end.
    EXPECT_NEAR(scene.Prefs().GetFloat(kKey), expected, 1e-6f);
  }
  Finish(levelManager, false);
  EXPECT_NEAR(difficulty.WinRate(), expected * 0.82f, 1e-6f);
}

TEST_F(LevelDifficultyTest, TheFirstWinGivesEighteenPercentAndOtherEventsLeaveTheRate) {
  LevelManager& levelManager = AddLevelManager();
  LevelDifficultyManager& difficulty = AddDifficulty();
  levelManager.PauseLevel();
  levelManager.ResumeLevel();
  // This completes a level that was neither won nor lost, which must count as no result.
  levelManager.CompleteLevel();
  levelManager.StartLevel();
  EXPECT_EQ(difficulty.WinRate(), 0.0f);
  levelManager.WinLevel();
  EXPECT_FLOAT_EQ(difficulty.WinRate(), 0.18f);
}

TEST_F(LevelDifficultyTest, OnlyTheRegisteredManagerMovesTheRate) {
  LevelManager& levelManager = AddLevelManager();
  LevelDifficultyManager& first = AddDifficulty();
  LevelDifficultyManager& stray = AddDifficulty();
  ASSERT_EQ(LevelDifficultyManager::Instance(scene), &first);
  Finish(levelManager, true);
  EXPECT_FLOAT_EQ(first.WinRate(), 0.18f);
  // The stray reads the same stored rate. Had it also reacted to the win, the rate would have
  // moved twice, to 0.3276.
  EXPECT_FLOAT_EQ(stray.WinRate(), 0.18f);
}

TEST_F(LevelDifficultyTest, ADestroyedManagerNoLongerListens) {
  LevelManager& levelManager = AddLevelManager();
  LevelDifficultyManager& difficulty = AddDifficulty();
  Finish(levelManager, true);
  scene.Destroy(difficulty.Object());
  scene.RunFrame(kFrame);
  Finish(levelManager, true);
  // The component is gone, so the rate is read from the preferences. A listener still attached
  // would have raised it to 0.3276.
  EXPECT_FLOAT_EQ(scene.Prefs().GetFloat(kKey), 0.18f);
}

TEST_F(LevelDifficultyTest, WithoutALevelManagerTheRateStaysAndIsReported) {
  // The rate is stored before the manager is added, so it also shows that an existing value is
  // kept when there are no level events to follow.
  scene.Prefs().SetFloat(kKey, 0.5f);
  LevelDifficultyManager& difficulty = AddDifficulty();
  EXPECT_TRUE(capture.Contains("no LevelManager in the scene"));
  EXPECT_FLOAT_EQ(difficulty.WinRate(), 0.5f);
}

struct StoredRateCase {
  float stored;
  float read;
  float afterWin;
};

class UnusableStoredRateTest : public LevelDifficultyTest,
                               public testing::WithParamInterface<StoredRateCase> {};

TEST_P(UnusableStoredRateTest, ReadsClampedIntoAShareAndIsReportedOnce) {
  const StoredRateCase& c = GetParam();
  scene.Prefs().SetFloat(kKey, c.stored);
  LevelManager& levelManager = AddLevelManager();
  LevelDifficultyManager& difficulty = AddDifficulty();
  EXPECT_TRUE(capture.Contains("outside 0..1"));
  EXPECT_FLOAT_EQ(difficulty.WinRate(), c.read);
  Finish(levelManager, true);
  // A stored 3 reads as 1 and a win can't raise it further. A stored -2 reads as 0, so the win
  // gives 0.18, as from a fresh start.
  EXPECT_FLOAT_EQ(difficulty.WinRate(), c.afterWin);
}

INSTANTIATE_TEST_SUITE_P(HandEdited, UnusableStoredRateTest,
                         testing::Values(StoredRateCase{3.0f, 1.0f, 1.0f},
                                         StoredRateCase{-2.0f, 0.0f, 0.18f}),
                         [](const testing::TestParamInfo<StoredRateCase>& info) {
                           return info.param.stored < 0 ? std::string("BelowZero")
                                                        : std::string("AboveOne");
                         });

// --- Across runs of the game: each run is a fresh Scene on the same data directory. --------------

class WinRatePersistenceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "springjab-winrate-XXXXXX").string();
    // The call replaces the six X characters in the string's own buffer with a unique ending, so
    // the directory name is taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory); }

  struct Run {
    // The scene lives on the heap, so its address and the two component pointers stay valid when a
    // Run is returned or moved.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    LevelManager* levelManager = nullptr;
    LevelDifficultyManager* difficulty = nullptr;
  };
  static Run Start(const std::filesystem::path& dataDirectory) {
    Run run;
    run.scene->GetLog().SetStderr(false);
    // The store is opened before the components are added, so the difficulty manager finds the
    // saved rate when it is created.
    run.scene->SetPrefs(PreferenceStore::Open(dataDirectory.string(), run.scene->GetLog()));
    run.levelManager = &run.scene->CreateObject("Level Manager").AddComponent<LevelManager>();
    run.difficulty =
        &run.scene->CreateObject("Level Difficulty").AddComponent<LevelDifficultyManager>();
    return run;
  }

  std::filesystem::path directory;
};

TEST_F(WinRatePersistenceTest, TheRateComesBackInTheNextRunEvenAfterAKill) {
  const std::filesystem::path killed = directory / "killed";
  {
    // The inner block ends this run before the next one opens the directory, which gives the case
    // of a normal exit. The copy made inside it holds only what was on disk by then.
    Run first = Start(directory);
    Finish(*first.levelManager, true);
    Finish(*first.levelManager, false);
    // Copy the file while the run still holds it, as a killed process would leave it.
    std::filesystem::create_directory(killed);
    // The copy's own directory lies inside the one being listed, and the test for regular files
    // skips it. Being inside, it is also removed by TearDown.
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), killed / entry.path().filename());
  }
  for (const auto& dataDirectory : {directory, killed}) {
    Run next = Start(dataDirectory);
    // One win and one loss give 0.18 * 0.82 = 0.1476. The next win must build on that, giving
    // about 0.3010, and not start again from 0.
    EXPECT_FLOAT_EQ(next.difficulty->WinRate(), 0.18f * 0.82f) << dataDirectory;
    Finish(*next.levelManager, true);
    EXPECT_FLOAT_EQ(next.difficulty->WinRate(), 0.18f * 0.82f + (1 - 0.18f * 0.82f) * 0.18f)
        << dataDirectory;
  }
}

}  // namespace
}  // namespace sj
