// The score manager: the stored best score, and the points a level brings (its damage, and on a
// win the win and accuracy bonuses) as the level manager starts, wins and loses levels.
#include "game/core/score_manager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// Builds the manager the way a template would, so listeners attached by the builder are in
// place before its creation step runs.
class ScoreManagerTest : public testing::Test {
 protected:
  ScoreManager& Create() {
    scene.BeginCreation();
    ScoreManager& manager = scene.CreateObject("Score Manager").AddComponent<ScoreManager>();
    manager.OnBestScoreChange.Subscribe([this] { ++bestChanges; });
    manager.OnScoreChange.Subscribe([this] { ++earlyScoreChanges; });
    scene.EndCreation();
    // Subscribed after the creation step, so this counter sees the score changes the early one
    // misses.
    manager.OnScoreChange.Subscribe([this] { ++scoreChanges; });
    return manager;
  }

  Scene scene;
  int bestChanges = 0;
  int earlyScoreChanges = 0;
  int scoreChanges = 0;
};

TEST_F(ScoreManagerTest, AStoredBestIsLoadedAndAnnouncedOnce) {
  scene.Prefs().SetInt(ScoreManager::BEST_SCORE_KEY, 12);
  ScoreManager& manager = Create();
  EXPECT_EQ(manager.BestScore(), 12);
  EXPECT_EQ(bestChanges, 1);
  // Neither an equal nor a lower value may replace the best or announce it again.
  manager.SetBestScore(12);
  manager.SetBestScore(3);
  EXPECT_EQ(manager.BestScore(), 12);
  EXPECT_EQ(bestChanges, 1);
  EXPECT_EQ(manager.Score(), 0);
}

TEST_F(ScoreManagerTest, NoStoredBestStartsAtZeroWithoutAnnouncingOrStoring) {
  ScoreManager& manager = Create();
  EXPECT_EQ(manager.BestScore(), 0);
  EXPECT_EQ(bestChanges, 0);
  EXPECT_FALSE(scene.Prefs().HasKey(ScoreManager::BEST_SCORE_KEY));
}

TEST_F(ScoreManagerTest, AScoreAboveTheBestBecomesTheStoredBest) {
  scene.Prefs().SetInt(ScoreManager::BEST_SCORE_KEY, 12);
  ScoreManager& manager = Create();
  manager.SetScore(15);
  EXPECT_EQ(manager.BestScore(), 15);
  EXPECT_EQ(scene.Prefs().GetInt(ScoreManager::BEST_SCORE_KEY), 15);
  // One announcement came from loading 12, the other from the rise to 15.
  EXPECT_EQ(bestChanges, 2);
  manager.SetScore(0);
  manager.SetScore(0);
  EXPECT_EQ(manager.Score(), 0);
  EXPECT_EQ(manager.BestScore(), 15);
  // Three SetScore calls give three events: setting 0 over 0 is still announced.
  EXPECT_EQ(scoreChanges, 3);
  // Subscriptions made before the creation step were replaced by the best-score updater.
  EXPECT_EQ(earlyScoreChanges, 0);
}

// --- The points of a level ----------------------------------------------------------------------

TEST(ScoreAccuracyTest, TheBonusIsTheShareOfThrowsThatLanded) {
  struct Case {
    int hits, misses, bonus;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 4, 0}, Case{5, 0, ScoreManager::ACCURACY_BONUS},
                        Case{3, 1, 75}, Case{1, 2, 33}, Case{2, 1, 66}}) {
    SCOPED_TRACE(testing::Message() << c.hits << " hits, " << c.misses << " misses");
    EXPECT_EQ(ScoreManager::AccuracyBonus(c.hits, c.misses), c.bonus);
  }
}

// A level manager and a score manager, with the level started.
class ScoredLevel {
 public:
  ScoredLevel() {
    scene.BeginCreation();
    SceneObject& managers = scene.CreateObject("Managers");
    levels = &managers.AddComponent<LevelManager>();
    score = &managers.AddComponent<ScoreManager>();
    scene.EndCreation();
    scored = score->OnLevelScored.SubscribeScoped([this](const LevelScore& level) {
      reports.push_back(level);
    });
    scene.RunFrame(1.f / 60.f);  // the level manager's first frame: NotPlaying
    levels->StartLevel();
  }

  Scene scene;
  LevelManager* levels = nullptr;
  ScoreManager* score = nullptr;
  std::vector<LevelScore> reports;
  Subscription scored;
};

struct LevelScoreCase {
  const char* name;
  std::vector<float> blows;  // the damage of each glove that struck
  int misses;
  bool won;
  int damage, win, accuracy;  // the level's points
};

class ScoreOfALevel : public testing::TestWithParam<LevelScoreCase> {};

TEST_P(ScoreOfALevel, DamageCountsAtOnceAndAWinAddsItsBonuses) {
  const LevelScoreCase& c = GetParam();
  ScoredLevel run;
  run.score->SetScore(40);  // carried from the levels before
  int expected = 40;
  for (float blow : c.blows) {
    run.score->AddDamage(blow);
    expected += static_cast<int>(blow + 0.5f);
    EXPECT_EQ(run.score->Score(), expected) << "a blow scores as it lands";
  }
  for (int i = 0; i < c.misses; ++i) run.score->AddMiss();
  EXPECT_EQ(run.score->Score(), expected) << "a miss costs nothing";
  if (c.won)
    run.levels->WinLevel();
  else
    run.levels->LoseLevel();

  ASSERT_EQ(run.reports.size(), 1u);
  const LevelScore& level = run.reports.front();
  EXPECT_EQ(level.Won, c.won);
  EXPECT_EQ(level.Damage, c.damage);
  EXPECT_EQ(level.Win, c.win);
  EXPECT_EQ(level.Accuracy, c.accuracy);
  EXPECT_EQ(level.Hits, static_cast<int>(c.blows.size()));
  EXPECT_EQ(level.Misses, c.misses);
  EXPECT_EQ(run.score->Score(), 40 + c.damage + c.win + c.accuracy);
  EXPECT_EQ(run.score->BestScore(), run.score->Score());
  EXPECT_EQ(run.scene.Prefs().GetInt(ScoreManager::BEST_SCORE_KEY), run.score->Score())
      << "the best is stored";
}

constexpr int kWin = ScoreManager::WIN_BONUS;

INSTANTIATE_TEST_SUITE_P(
    Levels, ScoreOfALevel,
    testing::Values(
        LevelScoreCase{"every throw landed", {16.f, 18.f, 20.f}, 0, true, 54, kWin, 100},
        LevelScoreCase{"three of four landed", {20.f, 20.f, 20.f}, 1, true, 60, kWin, 75},
        LevelScoreCase{"one of three landed", {30.f}, 2, true, 30, kWin, 33},
        LevelScoreCase{"won without a throw", {}, 0, true, 0, kWin, 0},
        LevelScoreCase{"half damage points round", {12.4f, 12.5f}, 0, true, 25, kWin, 100},
        LevelScoreCase{"a loss keeps its damage and gets no bonus", {16.f, 18.f}, 3, false, 34, 0,
                       0}),
    [](const testing::TestParamInfo<LevelScoreCase>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST(ScoreOfLevelsTest, EachLevelStartsItsOwnCountAndTheScoreCarriesOn) {
  ScoredLevel run;
  run.score->AddDamage(50.f);
  run.score->AddMiss();
  run.levels->WinLevel();
  const int afterFirst = 50 + kWin + 50;
  ASSERT_EQ(run.score->Score(), afterFirst);
  // A glove still out when the level is won scores nothing.
  run.score->AddDamage(20.f);
  run.score->AddMiss();
  EXPECT_EQ(run.score->Score(), afterFirst);
  EXPECT_EQ(run.score->CurrentLevelScore().Misses, 1);

  run.levels->CompleteLevel();
  run.levels->StartLevel();
  EXPECT_EQ(run.score->CurrentLevelScore().Damage, 0);
  EXPECT_EQ(run.score->CurrentLevelScore().Misses, 0);
  run.score->AddDamage(10.f);
  run.levels->WinLevel();
  EXPECT_EQ(run.score->Score(), afterFirst + 10 + kWin + 100);
  ASSERT_EQ(run.reports.size(), 2u);
  EXPECT_EQ(run.reports[1].Total(), 10 + kWin + 100);

  // The loss's reset (the level controller's) leaves the best where it was.
  const int best = run.score->BestScore();
  run.score->SetScore(0);
  EXPECT_EQ(run.score->BestScore(), best);
  EXPECT_EQ(run.scene.Prefs().GetInt(ScoreManager::BEST_SCORE_KEY), best);
}

TEST(ScoreOfLevelsTest, NothingBelowOnePointScores) {
  ScoredLevel run;
  run.score->AddDamage(0.f);
  run.score->AddDamage(0.4f);
  EXPECT_EQ(run.score->Score(), 0);
  EXPECT_EQ(run.score->CurrentLevelScore().Hits, 0);
}

}  // namespace
}  // namespace sj
