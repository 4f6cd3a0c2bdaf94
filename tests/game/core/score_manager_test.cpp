/*
 * Checks how a best score is loaded, raised and stored, and when the change events fire. Create
 * builds the manager inside a creation batch with counting listeners on both sides of its creation
 * step, and the tests then compare those counters with the scores and with the scene's
 * preferences. A stored best has to be written before Create, because it is read during creation.
 */
#include "game/core/score_manager.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sj
