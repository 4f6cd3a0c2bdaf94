// The small widgets of the display: the parts bar's segments by progress (and its development-only
// level skips), the hexadecimal colour text and the size-limited content fitter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/level_manager.h"
#include "game/screens/advanced_content_size_fitter.h"
#include "game/screens/hex_text_behaviour.h"
#include "game/screens/level_parts_progress_bar_behaviour.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skin_tag.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {
namespace {

// Checks three independent widgets, each case building what it needs, so no state passes between
// cases. For the parts bar, a level and a progress go in through LevelManager and come out as the
// skin tag on each segment, which is turned into a letter so that a whole bar compares as one
// string. Colours and size limits are checked on the bare functions where no scene is needed.
// Tables hold the bar and hex expectations, so a new value there is a new row.
struct SegmentCase {
  float Progress;
  const char* Expected;  // one letter per segment: F filled, C current, B background
  bool LastFilled;
};

class PartsBarSegments : public testing::TestWithParam<SegmentCase> {};

char Letter(const SkinTag& tag) {
  if (tag == SkinTag::SliderFill()) return 'F';
  if (tag == SkinTag::Button()) return 'C';
  if (tag == SkinTag::SliderBackground()) return 'B';
  // No expected string contains this letter, so a segment with some other tag fails and shows its
  // place in the message.
  return '?';
}

TEST_P(PartsBarSegments, FiveSegmentsFollowTheProgress) {
  const SegmentCase& c = GetParam();
  Scene scene;
  scene.GetLog().SetStderr(false);
  auto& levels = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
  SceneObject& barObject = scene.CreateObject("Bar");
  auto& bar = barObject.AddComponent<LevelPartsProgressBarBehaviour>();
  std::vector<SkinSetter*> segments;
  // Six segments: five parts and the separate last one. The image goes on before the setter, so
  // the graphic is there when the setter is created.
  for (int i = 0; i < 6; ++i) {
    SceneObject& o = scene.CreateObject("Segment", &barObject.GetTransform());
    EnsureUiRect(o);
    o.AddComponent<UiImage>();
    segments.push_back(&o.AddComponent<SkinSetter>());
  }
  for (int i = 0; i < 5; ++i) bar.Parts.emplace_back(segments[i]);
  bar.LastPart = segments[5];
  bar.CurrentLevel = &scene.CreateObject("Current").AddComponent<UiText>();
  bar.NextLevel = &scene.CreateObject("Next").AddComponent<UiText>();
  // The bar gets its first frame before the level and progress change, so that it is running when
  // the events arrive.
  scene.RunFrame(1.f / 60);
  levels.GoToLevelImmediate(3);
  levels.SetProgress(c.Progress);  // the bar follows the progress event

  std::string shown;
  // Read straight after SetProgress with no frame between, so the segments must be recoloured
  // during the event itself.
  for (int i = 0; i < 5; ++i) shown += Letter(segments[i]->ModuleGraphic.ColorType());
  EXPECT_EQ(shown, c.Expected);
  EXPECT_EQ(segments[5]->ModuleGraphic.ColorType() == SkinTag::SliderFill(), c.LastFilled);
  EXPECT_EQ(bar.CurrentLevel->Text(), "3");
  EXPECT_EQ(bar.NextLevel->Text(), "4");
}

// Progress times five gives the filled count, and the next segment is current: 0.4 x 5 = 2 gives
// FFC, 0.99 x 5 = 4.95 gives four filled. Only a full 1 leaves no current segment and fills the
// last part as well.
INSTANTIATE_TEST_SUITE_P(Progress, PartsBarSegments,
                         testing::Values(SegmentCase{0.f, "CBBBB", false},
                                         SegmentCase{0.4f, "FFCBB", false},
                                         SegmentCase{0.99f, "FFFFC", false},
                                         SegmentCase{1.f, "FFFFF", true}));

TEST(PartsBarTest, LevelSkipsWorkOnlyInDevelopmentBuilds) {
  for (const bool development : {false, true}) {
    Scene scene;
    scene.GetLog().SetStderr(false);
    scene.SetDevelopmentBuild(development);
    auto& levels = scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    auto& bar = scene.CreateObject("Bar").AddComponent<LevelPartsProgressBarBehaviour>();
    int cleared = 0;
    // Counts the calls, one expected for each of the two clicks in a development build.
    bar.ClearGeneratedLevels = [&cleared] { ++cleared; };
    scene.RunFrame(1.f / 60);
    levels.GoToLevelImmediate(4);
    bar.OnNextLevelClick();
    EXPECT_EQ(levels.Level(), development ? 5 : 4) << "development=" << development;
    // In a development build this steps from 5 back to 4. In the other build the level was 4 all
    // along, so only the count of clears shows that this click did nothing.
    bar.OnCurrentLevelClick();
    EXPECT_EQ(levels.Level(), 4);
    EXPECT_EQ(cleared, development ? 2 : 0);
  }
}

struct HexCase {
  glm::vec4 Color;
  const char* Expected;
};

class HexText : public testing::TestWithParam<HexCase> {};

TEST_P(HexText, ShowsEightBitsPerChannelWithoutAlpha) {
  EXPECT_EQ(HexTextBehaviour::ColorToHex(GetParam().Color), GetParam().Expected);
}

// Channels round to the nearest of 255 steps: 0.5 is 127.5, so 128 or 80; 0.25 is 63.75, so 64 or
// 40; 0.75 is 191.25, so 191 or BF. Not-a-number becomes 00.
INSTANTIATE_TEST_SUITE_P(
    Colours, HexText,
    testing::Values(HexCase{{1, 0, 0, 1}, "#FF0000"}, HexCase{{0, 0, 0, 0}, "#000000"},
                    HexCase{{1, 1, 1, 0.5f}, "#FFFFFF"},
                    HexCase{{0.5f, 0.25f, 0.75f, 1}, "#8040BF"},
                    // Out of range and broken channels clamp rather than wrap.
                    HexCase{{2.f, -1.f, std::numeric_limits<float>::quiet_NaN(), 1}, "#FF0000"}));

TEST(HexTextTest, FollowsTheTargetsColour) {
  Scene scene;
  auto& swatch = scene.CreateObject("Swatch").AddComponent<UiImage>();
  SceneObject& label = scene.CreateObject("Hex");
  UiText& text = label.AddComponent<UiText>();
  label.AddComponent<HexTextBehaviour>().TargetGraphic = &swatch;
  swatch.Color = {0, 1, 0, 1};
  scene.RunFrame(1.f / 60);
  EXPECT_EQ(text.Text(), "#00FF00");
  // The second colour shows that the text keeps following. A widget that read its target once
  // would pass the first check. Color is a plain field that tells nobody of a change, so a frame
  // has to run.
  swatch.Color = {0, 0, 1, 1};
  scene.RunFrame(1.f / 60);
  EXPECT_EQ(text.Text(), "#0000FF");
}

TEST(AdvancedContentSizeFitterTest, ClampsEachAxisToItsLimits) {
  AdvancedContentSizeFitter fitter;
  fitter.m_minSize = {50, 20};
  fitter.m_maxSize = {250, 250};
  // Each axis is limited on its own: here the width comes down to 250 while the height goes up to
  // 20.
  EXPECT_EQ(fitter.ConstrainSize({400, 10}), glm::vec2(250, 20));
  EXPECT_EQ(fitter.ConstrainSize({10, 300}), glm::vec2(50, 250));
  EXPECT_EQ(fitter.ConstrainSize({120, 80}), glm::vec2(120, 80));
  // 400 is cut to 30 and then raised to 50, so the minimum has to be applied last. std::clamp
  // would not do here, since its result is undefined when the limits are crossed.
  fitter.m_maxSize = {30, 250};  // a maximum under the minimum: the minimum holds
  EXPECT_EQ(fitter.ConstrainSize({400, 80}).x, 50.f);
}

}  // namespace
}  // namespace sj
