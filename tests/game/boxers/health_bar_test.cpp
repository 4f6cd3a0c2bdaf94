// The health bar's text, fill and colours, the white trail, and the showing after a change with
// a fader; and the fader itself.
#include "game/boxers/health_bar_behaviour.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/boxers/canvas_group_fader.h"
#include "platform/ui/ui_test_support.h"

namespace sj {
namespace {

// Builds one canvas with a white image, a fill image and a text, and hands all three to the bar
// before EndCreation. The canvas starts with a CanvasGroup but no fader, so a test that wants the
// bar to hide and show calls AddFader itself. Frames then advances the scene one frame at a time.
class HealthBarTest : public testing_ui::UiFixture {
 protected:
  HealthBarTest() {
    scene.BeginCreation();
    UiCanvas& canvas = MakeCanvas(0, "Health Bar");
    white = &MakeImage(canvas, "White", {0.5f, 0.5f}, {100, 10});
    fill = &MakeImage(canvas, "Fill", {0.5f, 0.5f}, {100, 10});
    text = &MakeRect(canvas, "Text", {0.5f, 0.5f}, {100, 10}).Object().AddComponent<UiText>();
    bar = &canvas.Object().AddComponent<HealthBarBehaviour>();
    bar->HealthText = text;
    bar->HealthBarFillImage = fill;
    bar->WhiteHealthBarFillImage = white;
    group = &canvas.Object().AddComponent<CanvasGroup>();
    scene.EndCreation();
  }
  // Links the fader to the group and the bar within one creation batch, so both references are in
  // place when EndCreation runs. The group's Alpha at that moment becomes the fader's StartAlpha
  // and the group drops to 0, so a test that wants another opacity must set Alpha before calling
  // this.
  CanvasGroupFader& AddFader() {
    scene.BeginCreation();
    auto& fader = bar->Object().AddComponent<CanvasGroupFader>();
    fader.Group = group;
    bar->CanvasGroupFader = &fader;
    scene.EndCreation();
    return fader;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  UiImage* white = nullptr;
  UiImage* fill = nullptr;
  UiText* text = nullptr;
  HealthBarBehaviour* bar = nullptr;
  CanvasGroup* group = nullptr;
};

// One health update and what the bar should show for it; Fill is the expected ratio of Current to
// Max.
struct BarCase {
  float Current;
  float Max;
  const char* Text;
  float Fill;
  int Colour;  // 0 low, 1 middle, 2 full
};

// googletest finds this overload through the namespace of BarCase and uses it to name a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.Current << " of " << c.Max; }

class HealthBarCaseTest : public HealthBarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarCaseTest, TextTruncatesAndTheColourFollowsTheRatio) {
  const BarCase& c = GetParam();
  bar->UpdateHealth(c.Current, c.Max);
  EXPECT_EQ(text->Text(), c.Text);
  EXPECT_FLOAT_EQ(fill->FillAmount(), c.Fill);
  // The order here must match the codes in BarCase::Colour, which index this array.
  const glm::vec4 colours[3] = {bar->LowHealthColor, bar->MidHealthColor, bar->FullHealthColor};
  EXPECT_EQ(fill->Color, colours[c.Colour]);
}

// The pairs 29.9 and 30, then 79.9 and 80, pin the colour limits: low below 0.3, middle from 0.3,
// full from 0.8. The limits apply to the ratio, so 5 of 30 (about 0.167) is low. A maximum of zero
// must give an empty bar and not a NaN fill, and 3e9, too large for a 32-bit int, shows as the
// largest int.
INSTANTIATE_TEST_SUITE_P(
    HealthBars, HealthBarCaseTest,
    ::testing::Values(BarCase{99.9f, 100.f, "99", 0.999f, 2}, BarCase{30.f, 100.f, "30", 0.3f, 1},
                      BarCase{29.9f, 100.f, "29", 0.299f, 0}, BarCase{80.f, 100.f, "80", 0.8f, 2},
                      BarCase{79.9f, 100.f, "79", 0.799f, 1}, BarCase{5.f, 30.f, "5", 1.f / 6.f, 0},
                      BarCase{0.9f, 30.f, "0", 0.03f, 0}, BarCase{0.f, 0.f, "0", 0.f, 0},
                      BarCase{3e9f, 3e9f, "2147483647", 1.f, 2}));

TEST_F(HealthBarTest, WithoutAFaderTheBarIsAlwaysShown) {
  bar->UpdateHealth(50.f, 100.f);
  // 300 frames at 1/60 s are five seconds, enough for the white trail to come down to the fill's
  // 0.5.
  Frames(300);
  EXPECT_EQ(group->Alpha, 1.f);
  EXPECT_NEAR(white->FillAmount(), 0.5f, 1e-4f);
}

TEST_F(HealthBarTest, AFadedBarShowsForItsDurationAfterEachChange) {
  CanvasGroupFader& fader = AddFader();
  bar->ShowDuration = 0.5f;
  EXPECT_EQ(group->Alpha, 0.f);
  bar->UpdateHealth(40.f, 100.f);
  Frame();
  EXPECT_TRUE(fader.IsShown());
  EXPECT_EQ(group->Alpha, 1.f) << "no fade-in set: it jumps to the group's opacity";
  // With the frame above this makes 26 frames, about 0.43 s, still inside the 0.5 s. The ten after
  // it bring the total to 36, or 0.6 s, which is past it.
  Frames(25);
  EXPECT_TRUE(fader.IsShown());
  Frames(10);
  EXPECT_FALSE(fader.IsShown());
  EXPECT_EQ(group->Alpha, 0.f);
  // The bar has hidden by now, so this checks that a later change starts a new showing.
  bar->UpdateHealth(30.f, 100.f);
  Frame();
  EXPECT_TRUE(fader.IsShown());
}

// Drives the fader directly, with no health updates. The opacity is 0.8 so that a jump to the
// group's own opacity can be told from a jump to 1.
class CanvasGroupFaderTest : public HealthBarTest {
 protected:
  CanvasGroupFaderTest() {
    group->Alpha = 0.8f;
    fader = &AddFader();
    Frame();  // a frame has passed: fades measure by its length
  }
  CanvasGroupFader* fader = nullptr;
};

TEST_F(CanvasGroupFaderTest, StartsHiddenAndJumpsWhenAWayIsOff) {
  EXPECT_EQ(fader->StartAlpha(), 0.8f);
  EXPECT_EQ(group->Alpha, 0.f);
  EXPECT_FALSE(fader->IsShown());
  fader->Show(true);
  EXPECT_EQ(group->Alpha, 0.8f);
  // Alpha is changed by hand so that a repeated Show would give itself away by writing 0.8 again.
  group->Alpha = 0.3f;
  fader->Show(true);  // the same value: nothing happens
  EXPECT_EQ(group->Alpha, 0.3f);
  fader->Show(false);
  EXPECT_EQ(group->Alpha, 0.f);
}

TEST_F(CanvasGroupFaderTest, FadesOverItsDurationInEachMode) {
  fader->FadeIn = {.Enabled = true,
                   .Duration = FloatGenerative::Fixed(0.5f),
                   .Scale = FloatGenerative::Fixed(0.9f),
                   .Mode = FadeTweenMode::Forward};
  // Scale is left at its default here. Backward runs from 1 down to 0 whatever the current alpha
  // is, so the first write below is 1 - (1/60) / 0.25, about 0.933, although the fade-in ended at
  // 0.9.
  fader->FadeOut = {
      .Enabled = true, .Duration = FloatGenerative::Fixed(0.25f), .Mode = FadeTweenMode::Backward};
  fader->Show(true);
  // The first write happens at once, one frame's time in.
  const float frame = 1.f / 60.f;
  EXPECT_NEAR(group->Alpha, frame / 0.5f * 0.9f, 1e-4f);
  // Together with the write made by Show this is 15 frames, or 0.25 s: half of the 0.5 s duration,
  // so half of the 0.9 scale, 0.45.
  Frames(14);
  EXPECT_NEAR(group->Alpha, 15 * frame / 0.5f * 0.9f, 1e-3f);
  EXPECT_TRUE(fader->IsFading());
  // 35 frames are about 0.58 s, past the duration, so the value must stop at the scale and not run
  // beyond it.
  Frames(20);
  EXPECT_NEAR(group->Alpha, 0.9f, 1e-5f);
  Frame();
  EXPECT_FALSE(fader->IsFading()) << "the frame after the end, the fade is over";

  fader->Show(false);
  EXPECT_NEAR(group->Alpha, 1.f - frame / 0.25f, 1e-4f);
  Frames(20);
  EXPECT_EQ(group->Alpha, 0.f);
}

TEST_F(CanvasGroupFaderTest, AnOppositeShowStopsTheRunningFade) {
  fader->FadeIn = {.Enabled = true, .Duration = FloatGenerative::Fixed(1.f)};
  fader->Show(true);
  // Ten frames are about 0.17 s of a one-second fade, so it is still running when the opposite
  // call comes.
  Frames(10);
  fader->Show(false);  // fade-out off: straight to hidden
  EXPECT_EQ(group->Alpha, 0.f);
  // A fade-in left running would raise the alpha again during these frames.
  Frames(5);
  EXPECT_EQ(group->Alpha, 0.f) << "the fade-in no longer writes";
  EXPECT_FALSE(fader->IsFading());
}

TEST_F(CanvasGroupFaderTest, CurveModeAndDrawnDurationsAndAZeroDuration) {
  fader->FadeIn = {.Enabled = true,
                   .Duration = FloatGenerative::Between(0.2f, 0.4f),
                   .Scale = FloatGenerative::Fixed(0.5f),
                   .Mode = FadeTweenMode::Curve,
                   .Curve = FloatCurve::Linear(0.f, 2.f)};
  fader->Show(true);
  // Read after Show, so this is the duration drawn for the fade; it is random, so only its range
  // can be checked.
  const float drawn = fader->FadeIn.Duration.Value();
  EXPECT_GE(drawn, 0.2f);
  EXPECT_LE(drawn, 0.4f);
  // 30 frames are 0.5 s, longer than the longest duration that can be drawn. The curve ends at 2,
  // and 2 x 0.5 gives 1.
  Frames(30);
  EXPECT_NEAR(group->Alpha, 1.f, 1e-5f) << "curve(1) x scale";

  fader->FadeOut = {
      .Enabled = true, .Duration = FloatGenerative::Fixed(0.f), .Mode = FadeTweenMode::Backward};
  // No frame follows: the end value has to be written inside this call, without dividing by the
  // zero duration.
  fader->Show(false);
  EXPECT_EQ(group->Alpha, 0.f) << "no duration: at the end at once";
}

}  // namespace
}  // namespace sj
