// Canvas layout: anchors and stretching at different screen sizes, reference-resolution scaling,
// layout groups and content size fitters, transform offsets and scales, and rebuilds that happen
// only when something changed.
#include <functional>
#include <string>

#include "platform/ui/ui_draw.h"
#include "ui_test_support.h"

namespace sj {
namespace {

using testing_ui::ExpectBounds;
using testing_ui::UiFixture;

// --- Anchors and scaling ----------------------------------------------------------------------------

struct ScreenCase {
  const char* name;
  int width, height;
  // 0 scales by width and 1 by height, with a blend in between. The Expand and Shrink rows leave
  // it at 0, as their mode picks the side.
  float match;
  UiScreenMatch mode;
  glm::vec2 canvasSize;  // expected, canvas units
  float pixelScale;      // expected pixels per unit
};

// UiFixture is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class CanvasScreenTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScreenTest, AnchoredAndStretchedRectsFollowTheScreen) {
  const ScreenCase& c = GetParam();
  SetScreen(c.width, c.height);
  UiCanvas& canvas = MakeCanvas();
  canvas.MatchWidthOrHeight = c.match;
  canvas.ScreenMatchMode = c.mode;

  // Top-right corner, 20 in and 30 down, pivot on its own top-right corner.
  UiRect& corner = MakeRect(canvas, "Corner", {1, 1}, {200, 100}, {-20, -30});
  corner.Pivot = {1, 1};
  UiRect& fill = MakeRect(canvas, "Fill", {0, 0}, {0, 0});
  // The insets go left, bottom, right, top, as the bounds expected further down show.
  fill.Stretch({10, 20, 30, 40});
  // A bar stretched along the bottom, 50 in from each side, 150 tall, 50 up.
  UiRect& bar = MakeRect(canvas, "Bar", {0, 0}, {0, 0});
  bar.SetAnchors({0, 0}, {1, 0});
  bar.Pivot = {0.5f, 0};
  // Between spread anchors SizeDelta is added to the anchor span: on a canvas 1080 wide, -100
  // gives 980, and the centred pivot leaves 50 on each side.
  bar.SizeDelta = {-100, 150};
  bar.AnchoredPosition = {0, 50};
  canvas.UpdateLayout();

  const glm::vec2 size = canvas.CanvasSize();
  EXPECT_NEAR(size.x, c.canvasSize.x, 0.5f);
  EXPECT_NEAR(size.y, c.canvasSize.y, 0.5f);
  EXPECT_NEAR(canvas.PixelScale(), c.pixelScale, 1e-4f);

  ExpectBounds(corner.CanvasRect(), {size.x - 220, size.y - 130}, {size.x - 20, size.y - 30});
  ExpectBounds(fill.CanvasRect(), {10, 20}, {size.x - 30, size.y - 40});
  ExpectBounds(bar.CanvasRect(), {50, 50}, {size.x - 50, 200});
  // Screen pixels are canvas units times the scale, from the bottom-left corner.
  const float s = c.pixelScale;
  ExpectBounds(corner.ScreenRect(), (corner.CanvasRect().Min) * s, corner.CanvasRect().Max * s, 0.05f);
  EXPECT_NEAR(corner.ScreenRect().Max.x, static_cast<float>(c.width) - 20 * s, 0.05f);
  EXPECT_NEAR(corner.ScreenRect().Max.y, static_cast<float>(c.height) - 30 * s, 0.05f);
}

// The two candidate scales are width / 1080 and height / 1920. A 1080x1080 screen gives 1 and
// 0.5625, and a match of 0.5 blends them as a geometric mean, sqrt(1 * 0.5625) = 0.75, where a
// plain average would be 0.78125; the canvas is then 1080 / 0.75 = 1440 units a side. At 960x540
// they are 0.888889 and 0.28125: Expand takes the smaller, so the width is 960 / 0.28125 =
// 3413.33, and Shrink the larger, so the height is 540 / 0.888889 = 607.5.
INSTANTIATE_TEST_SUITE_P(
    UiScreens, CanvasScreenTest,
    ::testing::Values(
        ScreenCase{"Reference", 1080, 1920, 0.f, UiScreenMatch::MatchWidthOrHeight, {1080, 1920}, 1.f},
        ScreenCase{"HalfSize", 540, 960, 0.f, UiScreenMatch::MatchWidthOrHeight, {1080, 1920}, 0.5f},
        ScreenCase{"SquareMatchWidth", 1080, 1080, 0.f, UiScreenMatch::MatchWidthOrHeight, {1080, 1080}, 1.f},
        ScreenCase{"SquareMatchHeight", 1080, 1080, 1.f, UiScreenMatch::MatchWidthOrHeight, {1920, 1920}, 0.5625f},
        ScreenCase{"SquareMatchBetween", 1080, 1080, 0.5f, UiScreenMatch::MatchWidthOrHeight, {1440, 1440}, 0.75f},
        // Landscape: Expand keeps the whole reference area, Shrink fills the width.
        ScreenCase{"LandscapeExpand", 960, 540, 0.f, UiScreenMatch::Expand, {3413.33f, 1920}, 0.28125f},
        ScreenCase{"LandscapeShrink", 960, 540, 0.f, UiScreenMatch::Shrink, {1080, 607.5f}, 0.888889f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, CanvasConstantPixelSizeUsesItsScaleFactor) {
  SetScreen(800, 600);
  UiCanvas& canvas = MakeCanvas();
  canvas.ScaleMode = UiScaleMode::ConstantPixelSize;
  canvas.ScaleFactor = 2.f;
  // The pivot stays at its default, the centre, so position (50,25) puts a 100x50 box right into
  // the bottom-left corner. The factor of 2 then makes it 200x100 pixels.
  UiRect& r = MakeRect(canvas, "Box", {0, 0}, {100, 50}, {50, 25});
  canvas.UpdateLayout();
  EXPECT_EQ(canvas.CanvasSize(), glm::vec2(400, 300));
  ExpectBounds(r.ScreenRect(), {0, 0}, {200, 100});
}

TEST_F(UiFixture, CanvasNestedRectsResolveAgainstTheirParent) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {600, 400});
  // Anchored to the top-left corner of its parent, which lies at (240,1160) on the canvas; the
  // pivot set next makes it hang down from there.
  UiRect& child = MakeRect(panel, "Child", {0, 1}, {100, 100});
  child.Pivot = {0, 1};
  canvas.UpdateLayout();
  ExpectBounds(panel.CanvasRect(), {240, 760}, {840, 1160});
  ExpectBounds(child.CanvasRect(), {240, 1060}, {340, 1160});
}

TEST_F(UiFixture, CanvasOffsetsAndStretchRoundTrip) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& r = MakeRect(canvas, "R", {0, 0}, {0, 0});
  r.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
  r.SetOffsetMin({10, -40});
  // Setting one corner must leave the other where it was, which reading both back confirms. The
  // anchors span x 270 to 810 at y 960, so the offsets give 280 to 800 and 920 to 1020.
  r.SetOffsetMax({-10, 60});
  EXPECT_EQ(r.OffsetMin(), glm::vec2(10, -40));
  EXPECT_EQ(r.OffsetMax(), glm::vec2(-10, 60));
  canvas.UpdateLayout();
  ExpectBounds(r.CanvasRect(), {280, 920}, {800, 1020});
}

// --- Transforms, rebuilds ----------------------------------------------------------------------------

TEST_F(UiFixture, CanvasTransformScaleAndOffsetMoveTheSubtreeWithoutRebuilding) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& panel = MakeRect(canvas, "Panel", {0.5f, 0.5f}, {200, 200});
  UiRect& child = MakeRect(panel, "Child", {1, 1}, {20, 20});
  child.Pivot = {1, 1};
  canvas.UpdateLayout();
  const long long rebuilds = canvas.LayoutRebuildCount();

  // A punch scale of 2 around the panel's centre, and a tween that moves it up by 100.
  panel.GetTransform().SetLocalScale({2, 2, 1});
  panel.GetTransform().SetLocalPosition({0, 100, 0});
  // The panel's 200 units double about (540,960) to x 340..740 and y 760..1160, and the move then
  // lifts it by 100.
  canvas.UpdateLayout();
  EXPECT_EQ(canvas.LayoutRebuildCount(), rebuilds);
  ExpectBounds(panel.CanvasRect(), {340, 860}, {740, 1260});
  // The child sits in the panel's top-right corner, scaled with it.
  ExpectBounds(child.CanvasRect(), {700, 1220}, {740, 1260});
  EXPECT_EQ(child.PixelScale(), glm::vec2(2, 2));
  // Layout rectangles are untouched by transforms.
  ExpectBounds(panel.LayoutRect(), {440, 860}, {640, 1060});
}

TEST_F(UiFixture, CanvasRebuildsOnlyWhenSomethingChanged) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& a = MakeRect(canvas, "A", {0.5f, 0.5f}, {100, 100});
  UiText& text = MakeRect(canvas, "Label", {0.5f, 0.5f}, {300, 80}).Object().AddComponent<UiText>();
  Frame();
  const long long settled = canvas.LayoutRebuildCount();
  // Only a minimum, since the first frame may need more than one rebuild; from here on the count
  // has to be exact.
  EXPECT_GE(settled, 1);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(canvas.LayoutRebuildCount(), settled) << "steady frames must not rebuild";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Applied in this order, each on top of the last: the object is switched off before it is
  // switched on, and the new child goes in while it is active. A change must cost exactly one
  // rebuild, and the frame after it none.
  const Change changes[] = {
      {"anchored position", [&] { a.AnchoredPosition.x += 10; }},
      {"size", [&] { a.SizeDelta.y = 50; }},
      {"text", [&] { text.SetText("Hello"); }},
      {"font size", [&] { text.SetFontSize(60); }},
      {"deactivation", [&] { a.Object().SetActive(false); }},
      {"activation", [&] { a.Object().SetActive(true); }},
      {"screen shape", [&] { SetScreen(1080, 1440); }},
      {"new child", [&] { MakeRect(a, "Child", {0, 0}, {10, 10}); }},
  };
  // Same shape, other size: canvas units stay, only pixels change.
  SetScreen(540, 960);
  Frame();
  EXPECT_EQ(canvas.LayoutRebuildCount(), settled);
  long long expected = settled;
  for (const Change& change : changes) {
    change.apply();
    Frame();
    ++expected;
    EXPECT_EQ(canvas.LayoutRebuildCount(), expected) << change.what;
    Frame();
    EXPECT_EQ(canvas.LayoutRebuildCount(), expected) << "settles after " << change.what;
  }
}

TEST_F(UiFixture, CanvasPlaceAtScreenPointPutsThePivotThere) {
  SetScreen(540, 960);
  UiCanvas& canvas = MakeCanvas();
  UiRect& panel = MakeRect(canvas, "Panel", {0.25f, 0.25f}, {400, 400});
  UiRect& popUp = MakeRect(panel, "PopUp", {0.5f, 0.5f}, {100, 40});
  canvas.UpdateLayout();
  // At half scale, pixel (300,700) is canvas point (600,1400). The pop-up is anchored to the
  // panel's centre at (270,480), so it has to move by (330,920). The layout before this call
  // supplies the panel's place, the one after it applies the move.
  popUp.PlaceAtScreenPoint({300, 700});
  canvas.UpdateLayout();
  EXPECT_NEAR(popUp.ScreenRect().Center().x, 300, 0.01f);
  EXPECT_NEAR(popUp.ScreenRect().Center().y, 700, 0.01f);
}

TEST_F(UiFixture, CanvasLocalPositionForCanvasPointFliesAnIconOntoATarget) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& shower = MakeRect(canvas, "Coins Parent", {0.5f, 0.5f}, {10, 10});
  shower.GetTransform().SetLocalScale({2, 2, 1});  // a punched parent still lands right
  UiRect& icon = MakeRect(shower, "Coin", {0.5f, 0.5f}, {60, 60});
  UiRect& counter = MakeRect(canvas, "Counter", {1, 1}, {200, 80}, {-150, -60});
  canvas.UpdateLayout();
  // The counter's pivot is at (930,1860) and the coin rests at (540,960). The parent's scale of 2
  // halves the gap of (390,900) to a local position of (195,450); without that the coin would fly
  // twice as far.
  icon.GetTransform().SetLocalPosition(icon.LocalPositionForCanvasPoint(counter.PivotCanvasPoint()));
  canvas.UpdateLayout();
  EXPECT_NEAR(icon.PivotCanvasPoint().x, counter.PivotCanvasPoint().x, 1e-3f);
  EXPECT_NEAR(icon.PivotCanvasPoint().y, counter.PivotCanvasPoint().y, 1e-3f);
}

// --- Layout groups and fitters -----------------------------------------------------------------------

class UiLayoutGroupTest : public UiFixture {
 protected:
  UiLayoutGroupTest() {
    canvas = &MakeCanvas();
    panel = &MakeRect(*canvas, "Panel", {0, 1}, {400, 600});
    panel->Pivot = {0, 1};  // top-left corner at the canvas's top-left corner
    group = &panel->Object().AddComponent<UiLayoutGroup>();
    // The first two values are for the sides, the last two for top and bottom.
    group->Padding = {10, 10, 20, 20};
    group->Spacing = 5;
    // The centre anchors of both children have no say in where they land: the group places them by
    // its padding, spacing and alignment.
    first = &MakeRect(*panel, "First", {0.5f, 0.5f}, {100, 50});
    second = &MakeRect(*panel, "Second", {0.5f, 0.5f}, {200, 30});
  }
  float Top() const { return 1920.f; }
  UiCanvas* canvas = nullptr;
  UiRect* panel = nullptr;
  UiLayoutGroup* group = nullptr;
  UiRect* first = nullptr;
  UiRect* second = nullptr;
};

TEST_F(UiLayoutGroupTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  canvas->UpdateLayout();
  ExpectBounds(first->CanvasRect(), {10, Top() - 70}, {110, Top() - 20});
  // 20 of padding, 50 for the first child and 5 of spacing put this top edge 75 below the panel's.
  ExpectBounds(second->CanvasRect(), {10, Top() - 105}, {210, Top() - 75});
}

TEST_F(UiLayoutGroupTest, AlignmentAndControlledSizes) {
  group->ChildAlignment = UiAlignment::MiddleCenter;
  canvas->UpdateLayout();
  // Free height 600 - 40 - 85 = 475, half of it above the stack; centred across 380.
  const float top = Top() - 20 - 237.5f;
  ExpectBounds(first->CanvasRect(), {10 + 140, top - 50}, {10 + 240, top});

  // Together the two flags give each child the full inner width, 400 - 10 - 10 = 380, in place of
  // its own 100 or 200.
  group->ControlChildWidth = true;
  group->ChildForceExpandWidth = true;
  canvas->UpdateLayout();
  EXPECT_NEAR(first->CanvasRect().Width(), 380, 1e-3f);
  EXPECT_NEAR(second->CanvasRect().Width(), 380, 1e-3f);
}

TEST_F(UiLayoutGroupTest, HorizontalGroupAndInactiveChildren) {
  group->Direction = UiLayoutDirection::Horizontal;
  canvas->UpdateLayout();
  ExpectBounds(first->CanvasRect(), {10, Top() - 70}, {110, Top() - 20});
  ExpectBounds(second->CanvasRect(), {115, Top() - 50}, {315, Top() - 20});
  // An inactive child gives up its spacing as well as its width, so the second moves from 115
  // right up to the padding at 10.
  first->Object().SetActive(false);
  canvas->UpdateLayout();
  ExpectBounds(second->CanvasRect(), {10, Top() - 50}, {210, Top() - 20});
}

// Along the stack the children and the gap add up, to 125 with the padding; across it only the
// widest child counts, which gives 220. The fitted size replaces the panel's own 400x600.
TEST_F(UiLayoutGroupTest, FitterSizesTheGroupToItsChildren) {
  auto& fitter = panel->Object().AddComponent<ContentSizeFitter>();
  fitter.VerticalFit = UiFitMode::PreferredSize;
  fitter.HorizontalFit = UiFitMode::PreferredSize;
  canvas->UpdateLayout();
  EXPECT_NEAR(panel->CanvasRect().Height(), 20 + 20 + 50 + 5 + 30, 1e-3f);
  EXPECT_NEAR(panel->CanvasRect().Width(), 10 + 10 + 200, 1e-3f);
}

// A fitter with size limits, as the game's settings screen uses.
struct LimitedFitter : ContentSizeFitter {
  // Gets the size the fitter worked out, and what it returns becomes the size of the rect, here at
  // most 250 on a fitted axis.
  glm::vec2 ConstrainSize(const glm::vec2& fitted) const override {
    return glm::clamp(fitted, glm::vec2(0), glm::vec2(250, 250));
  }
};

TEST_F(UiFixture, CanvasFitterSizesTextToItsPreferredSizeWithinLimits) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& rect = MakeRect(canvas, "Label", {0.5f, 0.5f}, {10, 10});
  UiText& text = rect.Object().AddComponent<UiText>();
  text.SetFontSize(40);
  text.SetText("Hello");
  auto& fitter = rect.Object().AddComponent<ContentSizeFitter>();
  fitter.HorizontalFit = fitter.VerticalFit = UiFitMode::PreferredSize;
  canvas.UpdateLayout();
  const float width = TextMetrics(scene).Advance("Hello", 40, false);
  EXPECT_GT(width, 40);
  EXPECT_NEAR(rect.CanvasRect().Width(), width, 1e-3f);
  EXPECT_NEAR(rect.CanvasRect().Height(), 40, 1e-3f);

  // Each line is as high as the font size, so two make 80. The text breaks only at its newline, as
  // the fitter widens the rect to suit the longer line.
  text.SetText("Hello\nworld, and more words");
  canvas.UpdateLayout();
  EXPECT_NEAR(rect.CanvasRect().Height(), 80, 1e-3f);

  UiRect& limitedRect = MakeRect(canvas, "Limited", {0.5f, 0.5f}, {10, 10});
  limitedRect.Object().AddComponent<UiText>().SetText("A rather long line of text for the limit");
  auto& limited = limitedRect.Object().AddComponent<LimitedFitter>();
  limited.HorizontalFit = UiFitMode::PreferredSize;
  canvas.UpdateLayout();
  EXPECT_NEAR(limitedRect.CanvasRect().Width(), 250, 1e-3f);
}

TEST_F(UiFixture, UiTextWrapsWordsAtTheRectWidth) {
  UiCanvas& canvas = MakeCanvas();
  UiRect& rect = MakeRect(canvas, "Label", {0.5f, 0.5f}, {0, 200});
  UiText& text = rect.Object().AddComponent<UiText>();
  text.SetFontSize(40);
  text.SetText("one two three");
  text.SetWrap(true);
  const float oneTwo = TextMetrics(scene).Advance("one two", 40, false);
  // One unit more than "one two" needs, so rounding cannot push out the second word, yet there is
  // no room for the third.
  rect.SizeDelta.x = oneTwo + 1;
  canvas.UpdateLayout();
  const auto& lines = text.Lines(rect.LayoutRect().Width());
  ASSERT_EQ(lines.size(), 2u);
  // Begin and End are offsets into the whole text, with End exclusive. The space at the break
  // belongs to neither line and adds nothing to the first one's width.
  EXPECT_EQ(text.Text().substr(lines[0].Begin, lines[0].End - lines[0].Begin), "one two");
  EXPECT_EQ(text.Text().substr(lines[1].Begin, lines[1].End - lines[1].Begin), "three");
  EXPECT_NEAR(lines[0].Width, oneTwo, 1e-3f);
  // Without wrapping the line stays whole.
  text.SetWrap(false);
  EXPECT_EQ(text.Lines(rect.LayoutRect().Width()).size(), 1u);
}

}  // namespace
}  // namespace sj
