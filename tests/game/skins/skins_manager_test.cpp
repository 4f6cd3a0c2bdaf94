/*
 * Drives a skins manager inside a small scene and checks which skin it picks and what it
 * announces. The fixture writes both of the manager's events to one list, so tests can compare the
 * order of blend steps and active-skin changes, and it keeps the blended colour of First beside
 * them. Tests that call ChangeSkin before any frame see a first change with nothing to blend from;
 * those that call Start let the first frame pick a skin and then begin with empty records.
 */
#include "game/skins/skins_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/level_manager.h"
#include "platform/core/scene.h"
#include "skin_test_support.h"

namespace sj {
namespace {

using namespace skin_test;

constexpr float kFrame = 1.f / 60.f;

// A manager with three skins (red, green, blue) that records every event it raises.
class SkinsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = &scene.CreateObject("Skins").AddComponent<SkinsManager>();
    manager->SetSkinsTagManager(Tags());
    // Filled in place rather than through SetSkins, which would change to the first skin at once
    // and leave no first change to observe.
    manager->SkinList() = {Painted("Red", {1, 0, 0, 1}), Painted("Green", {0, 1, 0, 1}),
                           Painted("Blue", {0, 0, 1, 1})};
    manager->OnActiveSkinChange.Subscribe([this](const Skin& s) { events.push_back("active " + s.Name); });
    manager->OnLerpingSkinChange.Subscribe([this](const Skin& s) {
      lerped.push_back(s.GetColor(First()));
      events.push_back("lerp");
    });
  }

  // The manager's first frame changes to the skin of the level (1 without a level manager).
  void Start() {
    scene.RunFrame(kFrame);
    events.clear();
    lerped.clear();
  }

  Scene scene;
  SkinsManager* manager = nullptr;
  std::vector<std::string> events;
  std::vector<glm::vec4> lerped;
};

// With three skins the index is (level - 1) / LevelsPerSkin in whole numbers, modulo 3: level 7 at
// two levels per skin gives 6 / 2 = 3, which wraps to 0. A LevelsPerSkin of 0 counts as 1.
struct LevelCase {
  int LevelsPerSkin;
  std::vector<int> SkinOfLevel;  // levels 1, 2, 3...
};

class SkinOfLevelTest : public SkinsManagerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SkinOfLevelTest, LevelsShareSkinsInRuns) {
  manager->SetLevelsPerSkin(GetParam().LevelsPerSkin);
  for (std::size_t i = 0; i < GetParam().SkinOfLevel.size(); ++i)
    EXPECT_EQ(manager->GetSkinIndexForLevel(static_cast<int>(i) + 1), GetParam().SkinOfLevel[i])
        << "level " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Levels, SkinOfLevelTest,
                         ::testing::Values(LevelCase{1, {0, 1, 2, 0, 1, 2, 0}},
                                           LevelCase{2, {0, 0, 1, 1, 2, 2, 0}},
                                           LevelCase{3, {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1}},
                                           LevelCase{0, {0, 1, 2, 0}}));

TEST_F(SkinsManagerTest, FirstChangeOnlyAnnouncesLaterOnesBlendFirst) {
  manager->ChangeSkin(1);
  EXPECT_EQ(events, (std::vector<std::string>{"active Green"}));
  manager->ChangeSkin(2);
  EXPECT_EQ(events, (std::vector<std::string>{"active Green", "lerp", "active Blue"}));
  EXPECT_EQ(lerped.back(), glm::vec4(0, 0, 1, 1));  // lerp time 0: the new skin at once
  manager->ChangeSkin(2);  // the same skin again is still a change
  EXPECT_EQ(events.size(), 5u);
}

TEST_F(SkinsManagerTest, StepsWrapBothWays) {
  manager->ChangeSkin(0);
  // Down from index 0 wraps to 2, Blue, and up from 2 wraps back to 0, Red.
  manager->ChangeSkin(SkinsManager::SkinChangeProcessType::Decremental);
  EXPECT_EQ(manager->ActiveSkin()->Name, "Blue");
  manager->ChangeSkin(SkinsManager::SkinChangeProcessType::Incremental);
  EXPECT_EQ(manager->ActiveSkin()->Name, "Red");
  manager->ChangeSkin(SkinsManager::SkinChangeProcessType::Random);
  // The pick is random, so the test asks no more than that it comes from the list.
  EXPECT_NE(manager->IndexOf(manager->ActiveSkin().get()), -1);
  // An index past the end wraps too: 7 mod 3 = 1.
  manager->ChangeSkin(7);
  EXPECT_EQ(manager->SelectedSkinIndex(), 1);
}

TEST_F(SkinsManagerTest, EmptyListIgnoresChangesByIndexAndProcess) {
  manager->SkinList().clear();
  manager->ChangeSkin(0);
  manager->ChangeSkin(SkinsManager::SkinChangeProcessType::Random);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(manager->GetSkinForLevel(3), nullptr);
}

TEST_F(SkinsManagerTest, BlendRunsFromTheOldLookToExactlyTheNewOneOverLerpTime) {
  manager->SetLerpTime(0.25f);  // 15 frames at 60 fps
  Start();
  EXPECT_EQ(manager->ActiveSkin()->Name, "Red");
  manager->ChangeSkin(2);
  ASSERT_EQ(events, (std::vector<std::string>{"lerp", "active Blue"}));
  EXPECT_EQ(lerped.back(), glm::vec4(1, 0, 0, 1));  // t = 0 shows the old skin
  // Twice the frames the blend needs, so the step count below also shows that it stops.
  for (int f = 0; f < 30; ++f) scene.RunFrame(kFrame);
  // One step at once and one a frame until the summed frame times reach the lerp time.
  EXPECT_EQ(lerped.size(), 16u);
  EXPECT_EQ(lerped.back(), glm::vec4(0, 0, 1, 1));
  // Entry 8 of 16 is eight frames in, 8/15 of the lerp time. Both colours must be clearly present
  // and sum to 1, without fixing the exact curve.
  const glm::vec4 middle = lerped[lerped.size() / 2];
  EXPECT_NEAR(middle.r + middle.b, 1.f, 1e-5f);
  EXPECT_GT(middle.r, 0.2f);
  EXPECT_GT(middle.b, 0.2f);
  EXPECT_FALSE(manager->IsLerping());
}

TEST_F(SkinsManagerTest, ChangeDuringABlendStartsFromTheSkinActiveBeforeIt) {
  manager->SetLerpTime(1.f);
  Start();
  manager->ChangeSkin(1);
  for (int f = 0; f < 10; ++f) scene.RunFrame(kFrame);
  lerped.clear();
  manager->ChangeSkin(2);
  // Green became the active skin as soon as its change was asked for, though its blend had run
  // just 10 of 60 frames.
  EXPECT_EQ(lerped.front(), glm::vec4(0, 1, 0, 1));  // green, not the half-blended look
  scene.RunFrame(kFrame);
  EXPECT_EQ(lerped.size(), 2u);  // the old blend stopped: one step this frame
}

TEST_F(SkinsManagerTest, FollowsTheLevelNumber) {
  auto& levels = scene.CreateObject("Levels").AddComponent<LevelManager>();
  levels.GoToLevelImmediate(5);
  scene.RunFrame(kFrame);
  EXPECT_EQ(manager->ActiveSkin()->Name, "Green");  // (5 - 1) mod 3
  // No frame runs after this: the manager follows within the call. Level 6 gives (6 - 1) mod 3 =
  // 2.
  levels.GoToNextLevelImmediate();
  EXPECT_EQ(manager->ActiveSkin()->Name, "Blue");
  EXPECT_EQ(events.back(), "active Blue");
}

TEST_F(SkinsManagerTest, SettingTheListChangesToItsFirstSkin) {
  manager->SetSkins({Painted("Only", glm::vec4(0.5f))});
  EXPECT_EQ(manager->ActiveSkin()->Name, "Only");
  EXPECT_EQ(manager->SelectedSkinIndex(), 0);
}

}  // namespace
}  // namespace sj
