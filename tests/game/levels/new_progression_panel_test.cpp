// The level-progression row: the block of level boxes the current level belongs to, the piñata
// icon on the block's last box, the boss icon on boss levels of several parts; and the bonus
// banner a piñata part opens as it begins.
#include "game/levels/new_progression_panel.h"

#include <gtest/gtest.h>

#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "game/levels/level_box_behaviour.h"
#include "game/levels/level_part_behaviour.h"
#include "game/screens/bonus_level_panel.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {
namespace {

// Stands in for the level controller: it registers plain settings with the scene, so the panel
// finds them without any level generation. The settings live inside the component, and the
// fixture's pointer to them is good only as long as that component.
struct SettingsCarrier : Component {
  LevelSettings Settings;
  void OnCreated() override { RegisterLevelSettings(*this, Settings); }
};

// Builds the panel with a row of five boxes by hand. Five is also the block length the tests
// expect, since a block is as long as the row.
class ProgressionTest : public testing::Test {
 protected:
  ProgressionTest() {
    scene.GetLog().SetStderr(false);
    ::sj::Screen(scene) = ScreenInfo{1080, 1920, 160.f};
    UiSystem::Ensure(scene);
    levels = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    settings = &scene.CreateObject("Level Controller").AddComponent<SettingsCarrier>().Settings;
    canvas = &scene.CreateObject("Canvas").AddComponent<UiCanvas>();
    SceneObject& panelObject = scene.CreateObject("Progression", &canvas->GetTransform());
    EnsureUiRect(panelObject).Stretch();
    panel = &panelObject.AddComponent<NewProgressionPanel>();
    Transform& at = panelObject.GetTransform();
    panel->OldProgressionContent = &scene.CreateObject("Old", &at);
    panel->NewProgressionContent = &scene.CreateObject("New", &at);
    panel->BossLevelIcon = &scene.CreateObject("Boss", &at);
    for (int i = 0; i < 5; ++i) {
      SceneObject& o = scene.CreateObject("Box", &panel->NewProgressionContent->GetTransform());
      auto& box = o.AddComponent<LevelBoxBehaviour>();
      box.levelText = &scene.CreateObject("Number", &o.GetTransform()).AddComponent<UiText>();
      box.icon = &scene.CreateObject("Icon", &o.GetTransform());
      box.icon->SetActive(false);  // as a box is made: a number, no icon
      panel->levelBoxes.emplace_back(&box);
    }
    // One frame runs before any test body, so each test starts from components that have had their
    // first frame.
    scene.RunFrame(1.f / 60);
  }
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (const auto& box : panel->levelBoxes) shown.push_back(box->Level());
    return shown;
  }

  Scene scene;
  LevelManager* levels = nullptr;
  LevelSettings* settings = nullptr;
  UiCanvas* canvas = nullptr;
  NewProgressionPanel* panel = nullptr;
};

// Levels count from 1, so the last level of a block is a multiple of the row length. With five
// boxes, level 8 belongs to 6 to 10, as (8 - 1) / 5 = 1 whole block lies before it and 1 * 5 + 1 =
// 6. Level 10 still gives 6, and level 11 starts the next block.
TEST(ProgressionBlockTest, LevelsComeInBlocksOfTheRowsLength) {
  for (int level = 6; level <= 10; ++level)
    EXPECT_EQ(NewProgressionPanel::FirstLevelOfBlock(level, 5), 6);
  for (int level = 11; level <= 15; ++level)
    EXPECT_EQ(NewProgressionPanel::FirstLevelOfBlock(level, 5), 11);
  EXPECT_EQ(NewProgressionPanel::FirstLevelOfBlock(1, 5), 1);
  EXPECT_EQ(NewProgressionPanel::FirstLevelOfBlock(7, 0), 7);  // no boxes, nothing to divide
}

TEST_F(ProgressionTest, TheRowFollowsTheLevelWhileOpen) {
  levels->GoToLevelImmediate(8);
  panel->Open();
  EXPECT_EQ(Shown(), (std::vector<int>{6, 7, 8, 9, 10}));
  // Only the box at the end of the row is checked to carry the flag, the first box must not; the
  // same last box shows the icon.
  EXPECT_TRUE(panel->levelBoxes.back()->goToNextLevelOnDoubleClick);
  EXPECT_FALSE(panel->levelBoxes.front()->goToNextLevelOnDoubleClick);
  EXPECT_TRUE(panel->levelBoxes.back()->icon->ActiveSelf()) << "the piñata ends the block";
  EXPECT_FALSE(panel->levelBoxes[3]->icon->ActiveSelf());

  // No call to UpdateLayout is needed here: the open panel reacts to the level change itself.
  levels->GoToLevelImmediate(11);  // a level change lays the row out again
  EXPECT_EQ(Shown(), (std::vector<int>{11, 12, 13, 14, 15}));

  // Writing the field alone does not lay the row out again, so the test calls UpdateLayout before
  // looking at the icon.
  panel->UsePiniataLevel = false;
  panel->UpdateLayout();
  EXPECT_FALSE(panel->levelBoxes.back()->icon->ActiveSelf());
}

// The boss icon needs two things at once: a boss level and more than one part per level. Level 10
// with one part fails the second, level 10 with three parts meets both, and level 11 with three
// parts fails the first. The choice between old and new content hangs on the number of parts.
TEST_F(ProgressionTest, ContentAndBossIconFollowThePartsPerLevel) {
  levels->GoToLevelImmediate(10);  // a boss level (every fifth)
  panel->Open();
  EXPECT_TRUE(panel->OldProgressionContent->ActiveSelf());
  EXPECT_FALSE(panel->NewProgressionContent->ActiveSelf());
  EXPECT_FALSE(panel->BossLevelIcon->ActiveSelf()) << "levels of one part show no boss icon";

  // The settings are a plain struct that tells nobody about a change, hence the explicit
  // UpdateLayout.
  settings->PartsPerLevel = 3;
  panel->UpdateLayout();
  EXPECT_FALSE(panel->OldProgressionContent->ActiveSelf());
  EXPECT_TRUE(panel->NewProgressionContent->ActiveSelf());
  EXPECT_TRUE(panel->BossLevelIcon->ActiveSelf());
  levels->GoToLevelImmediate(11);
  EXPECT_FALSE(panel->BossLevelIcon->ActiveSelf());
}

// The banner belongs to play: a piñata part made current under the start screen shows it when
// the level starts; one that begins in play shows it at once.
TEST_F(ProgressionTest, APinataPartOpensTheBonusBannerWhenItsPlayBegins) {
  SceneObject& bannerObject = scene.CreateObject("Bonus", &canvas->GetTransform());
  EnsureUiRect(bannerObject).Stretch();
  auto& banner = bannerObject.AddComponent<BonusLevelPanel>();
  auto& plain = scene.CreateObject("Plain Part").AddComponent<LevelPartBehaviour>();
  auto& pinata = scene.CreateObject("Pinata Part").AddComponent<LevelPartBehaviour>();
  pinata.isPinataLevel = true;
  scene.RunFrame(1.f / 60);
  ASSERT_EQ(levels->LevelState(), LevelStateType::NotPlaying);
  plain.MakeActive();
  pinata.MakeActive();
  EXPECT_FALSE(banner.IsOpen()) << "not behind the start screen";
  levels->StartLevel();
  EXPECT_TRUE(banner.IsOpen());

  banner.Close();
  scene.RunFrame(1.f / 60);
  plain.MakeActive();
  EXPECT_FALSE(banner.IsOpen());
  pinata.MakeActive();  // a later part of a level in play
  EXPECT_TRUE(banner.IsOpen());
}

}  // namespace
}  // namespace sj
