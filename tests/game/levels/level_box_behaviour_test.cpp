/*
 * Checks a single level box against a real level manager: the tags and fill it takes for a level,
 * the swap between number and icon, and the outcome of a click. The fixture wires the box by hand,
 * and the tests then drive it through Initialize, ShowIcon and OnClick. The click test is one
 * running sequence, so each step starts from the level the previous click left.
 */
#include "game/levels/level_box_behaviour.h"

#include <gtest/gtest.h>

#include "game/levels/level_test_support.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

using testing_levels::LevelWorld;

class LevelBoxTest : public LevelWorld {
 protected:
  LevelBoxTest() {
    SceneObject& object = scene.CreateObject("Level Box");
    box = &object.AddComponent<LevelBoxBehaviour>();
    text = &scene.CreateObject("Number", &object.GetTransform()).AddComponent<UiText>();
    fill = &scene.CreateObject("Fill", &object.GetTransform()).AddComponent<UiImage>();
    iconObject = &scene.CreateObject("Icon", &object.GetTransform());
    box->levelText = text;
    box->FillImage = fill;
    box->icon = iconObject;
  }
  LevelBoxBehaviour* box = nullptr;
  UiText* text = nullptr;
  UiImage* fill = nullptr;
  SceneObject* iconObject = nullptr;
};

struct BoxCase {
  int Level;
  const char* Colour;
  const char* Background;
  float Fill;
};

class LevelBoxStateTest : public LevelBoxTest, public ::testing::WithParamInterface<BoxCase> {};

// The current level is 4.
TEST_P(LevelBoxStateTest, ShowsHowTheLevelStandsAgainstTheCurrentOne) {
  levels->GoToLevelImmediate(4);
  box->Initialize(GetParam().Level);
  EXPECT_EQ(text->Text(), std::to_string(GetParam().Level));
  EXPECT_EQ(box->ColourTag(), GetParam().Colour);
  EXPECT_EQ(box->BackgroundTag(), GetParam().Background);
  EXPECT_FLOAT_EQ(fill->FillAmount(), GetParam().Fill);
}

// Against current level 4, level 3 is behind and fills to 1, level 4 is under way and fills to
// 0.5, and level 5 is ahead, so it fills to 0 and swaps to the other pair of tags.
INSTANTIATE_TEST_SUITE_P(Levels, LevelBoxStateTest,
                         ::testing::Values(BoxCase{3, "SliderFill", "Text", 1.f},
                                           BoxCase{4, "SliderFill", "Text", 0.5f},
                                           BoxCase{5, "Text", "SliderBackground", 0.f}));

TEST_F(LevelBoxTest, TheIconTakesTheNumbersPlace) {
  box->ShowIcon(true);
  EXPECT_TRUE(iconObject->ActiveSelf());
  EXPECT_FALSE(text->Object().ActiveSelf());
  box->ShowIcon(false);
  EXPECT_FALSE(iconObject->ActiveSelf());
  EXPECT_TRUE(text->Object().ActiveSelf());
}

TEST_F(LevelBoxTest, AClickJumpsOnlyInDevelopmentBuildsAndOnlyWithALevel) {
  Prepare();
  box->Initialize(3);
  box->OnClick();
  EXPECT_EQ(levels->Level(), 1) << "release builds ignore the click";

  scene.SetDevelopmentBuild(true);
  box->OnClick();
  EXPECT_EQ(levels->Level(), 3);
  EXPECT_EQ(Level(1), nullptr) << "the levels built before are cleared";

  // With the flag on, a click on the current level's box moves on: the box holds 3, so the level
  // becomes 4.
  box->SetGoToNextLevelOnDoubleClick(true);
  box->OnClick();  // the current level's own box
  EXPECT_EQ(levels->Level(), 4);
  box->SetGoToNextLevelOnDoubleClick(false);
  // With the flag off the same kind of click steps back instead: box and level are both 4, and the
  // click gives 3.
  box->Initialize(4);
  box->OnClick();
  EXPECT_EQ(levels->Level(), 3);

  LevelBoxBehaviour& empty = scene.CreateObject("Empty Box").AddComponent<LevelBoxBehaviour>();
  empty.OnClick();
  EXPECT_EQ(levels->Level(), 3) << "a box without a level does nothing";
}

}  // namespace
}  // namespace sj
