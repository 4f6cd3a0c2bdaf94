/*
 * Plays whole levels through the level manager and checks which levels stand in the scene
 * afterwards. Prepare runs the first frame, which builds the opening levels; a test then starts,
 * wins or loses the level and calls CompleteLevel, on which the controller clears old levels and
 * builds new ones. Settings such as the checkpoint flag or the template list are changed before
 * Prepare, because that frame already builds from them.
 */
#include <gtest/gtest.h>

#include "game/levels/level_test_support.h"

namespace sj {
namespace {

using testing_levels::LevelWorld;

class LevelControllerTest : public LevelWorld {
 protected:
  // Counting starts at 0, below the first real level, so a stray level 0 would show up in the
  // list. The default limit of 12 lies well past the highest level the tests expect, which is 6.
  std::vector<int> BuiltLevels(int upTo = 12) const {
    std::vector<int> built;
    for (int level = 0; level <= upTo; ++level)
      if (Level(level)) built.push_back(level);
    return built;
  }
  // Winning alone changes no levels: the state must reach Won before CompleteLevel does the
  // clearing and building. The ASSERT leaves only this helper, so after a failure the calling test
  // still runs on.
  void PlayAndWin() {
    levels->StartLevel();
    WinCurrentLevel();
    ASSERT_EQ(levels->LevelState(), LevelStateType::Won);
    levels->CompleteLevel();
  }
};

TEST_F(LevelControllerTest, AFreshStartBuildsFourLevelsInARowAndActivatesTheFirst) {
  Prepare();
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{1, 2, 3, 4}));
  for (int level = 2; level <= 4; ++level) {
    // Levels join end to end: where one level's Ending stands, the next one's Beginning must stand
    // too, compared in world space.
    const float previousEnding = Level(level - 1)->GetTransform().Find("Ending")->Position().z;
    EXPECT_NEAR(Level(level)->GetTransform().Find("Beginning")->Position().z, previousEnding, 1e-4f);
  }
  ASSERT_TRUE(controller->CurrentLevelBehaviour);
  EXPECT_EQ(&controller->CurrentLevelBehaviour->Object(), Level(1));
  // The index already points past the running part: part 0 is active, so the next one is 1.
  EXPECT_EQ(controller->CurrentLevelBehaviour->NextLevelPartIndex(), 1);
  EXPECT_FLOAT_EQ(levels->Progress(), 0.f);
  EXPECT_TRUE(controller->UseNewHaptic);
  // Only the current level's boxers stand; the ones ahead wait switched off.
  EXPECT_TRUE(CurrentPart().Player->Object().ActiveInHierarchy());
  auto* ahead = Level(2)->GetComponent<LevelPartBehaviour>();
  EXPECT_FALSE(ahead->Player->Object().ActiveInHierarchy());
  EXPECT_EQ(CurrentPart().GetEnemies().size(), 2u);
}

TEST_F(LevelControllerTest, EachWinClearsTheLevelBeforeTheEndingOneAndBuildsOneMoreAhead) {
  Prepare();
  PlayAndWin();
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{1, 2, 3, 4, 5}));  // there is no level 0
  EXPECT_EQ(&controller->CurrentLevelBehaviour->Object(), Level(2));
  SceneObject* first = Level(1);
  PlayAndWin();
  // Level 2 has just ended, so level 1 goes and level 6 is added: 1 to 5 becomes 2 to 6. The level
  // just won stays standing behind the player.
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(&controller->CurrentLevelBehaviour->Object(), Level(3));
  // CompleteLevel was the last call in PlayAndWin and no frame has run since, so the old pointer
  // can still be read and shows the request.
  EXPECT_TRUE(first->IsDestroyRequested());
}

TEST_F(LevelControllerTest, ALossClearsEverythingAndRebuildsFromTheLostLevel) {
  levels->GoToLevelImmediate(3);
  Prepare();
  score->SetScore(40);
  SceneObject* firstBuild = Level(3);
  levels->StartLevel();
  levels->LoseLevel();
  levels->CompleteLevel();
  EXPECT_EQ(score->Score(), 0);
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{3, 4, 5, 6}));
  // The number is the same but the object is new, so nothing from the lost attempt carries over.
  // Pointers into a level must be fetched again after a loss.
  EXPECT_NE(Level(3), firstBuild);
  EXPECT_TRUE(firstBuild->IsDestroyRequested());
}

TEST_F(LevelControllerTest, WithCheckpointsOnlyTheCurrentLevelIsBuiltBesidesTheCompletedOne) {
  controller->UseCheckpoints = true;
  // One level at a time: after the first win level 2 joins level 1, and after the second level 1
  // goes and level 3 comes.
  controller->NumberOfGeneratedLevelsAtATime = 1;
  Prepare();
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{1}));
  EXPECT_EQ(Level(1)->Name(), "Checkpoint Arena");
  PlayAndWin();
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{1, 2}));
  PlayAndWin();
  EXPECT_EQ(BuiltLevels(), (std::vector<int>{2, 3}));
}

TEST_F(LevelControllerTest, ACompletionWithoutAdvanceBuildsNoLevelTwice) {
  levels->GoToNextLevelOnLevelWin = false;
  Prepare();
  PlayAndWin();
  // Without the advance the current level stays 1, so the same range 1 to 4 is wanted again.
  // GetLevels lists the objects under one number, and a size of 1 shows that level 4 was not built
  // a second time.
  ASSERT_NE(generation->GetLevels(4), nullptr);
  EXPECT_EQ(generation->GetLevels(4)->size(), 1u);
  EXPECT_EQ(&controller->CurrentLevelBehaviour->Object(), Level(1));
}

// Each part of a level plays in turn with its own player: clearing part 1 starts part 2 (its
// player and enemy switched on), and only clearing part 2 wins the level.
TEST_F(LevelControllerTest, ATwoPartLevelPlaysItsPartsInTurnAndTheLastOneWins) {
  oldLevels->levels = {twoPartTemplate.get()};
  Prepare();
  LevelBehaviour& level = *controller->CurrentLevelBehaviour;
  ASSERT_EQ(level.LevelParts().size(), 2u);
  LevelPartBehaviour* first = level.LevelParts()[0].Get();
  LevelPartBehaviour* second = level.LevelParts()[1].Get();
  ASSERT_EQ(&CurrentPart(), first);
  EXPECT_EQ(first->Object().Name(), "Part 1");
  ASSERT_NE(first->Player.Get(), second->Player.Get());
  ASSERT_EQ(first->GetEnemies().size(), 1u);
  ASSERT_EQ(second->GetEnemies().size(), 1u);
  EXPECT_TRUE(first->Player->Object().ActiveInHierarchy());
  EXPECT_FALSE(second->Player->Object().ActiveInHierarchy()) << "part 2 waits switched off";
  EXPECT_FALSE(second->GetEnemies()[0]->BoxerBehaviour()->BoxerRoot().ActiveInHierarchy());

  levels->StartLevel();
  WinCurrentLevel();
  EXPECT_TRUE(first->IsComplete());
  EXPECT_EQ(&CurrentPart(), second) << "clearing part 1 starts part 2";
  EXPECT_EQ(levels->LevelState(), LevelStateType::Playing);
  // One of two parts is done, so progress is 1 / 2 = 0.5.
  EXPECT_FLOAT_EQ(levels->Progress(), 0.5f);
  EXPECT_TRUE(second->Player->Object().ActiveInHierarchy());
  EXPECT_FALSE(first->Player->Object().ActiveInHierarchy()) << "part 1's player stands down";
  EXPECT_TRUE(second->GetEnemies()[0]->BoxerBehaviour()->BoxerRoot().ActiveInHierarchy());
  EXPECT_EQ(second->Player->LevelPart(), second) << "part 2's player aims in part 2";

  // The helper looks up the current part on each call, so this second call kills the enemy of part
  // 2.
  WinCurrentLevel();
  EXPECT_TRUE(second->IsComplete());
  EXPECT_EQ(levels->LevelState(), LevelStateType::Won) << "clearing the last part wins";
}

TEST_F(LevelControllerTest, TheControllerIsTheScenesSettingsAndKnowsBossLevels) {
  // The cast compares both sides as pointers to the base class, which is what the lookup by scene
  // returns.
  EXPECT_EQ(FindLevelSettings(scene), static_cast<LevelSettings*>(controller));
  EXPECT_TRUE(controller->IsBossLevel(5));
  EXPECT_TRUE(controller->IsBossLevel(10));
  EXPECT_FALSE(controller->IsBossLevel(4));
  EXPECT_FALSE(controller->IsBossLevel(6));
  // Zero turns boss levels off, so even level 5, a boss level a moment ago, no longer counts as
  // one.
  controller->BossLevelEvery = 0;
  EXPECT_FALSE(controller->IsBossLevel(5));
}

}  // namespace
}  // namespace sj
