// The universal face: which glyphs it bakes, and that texts in it are measured and drawn with
// it (CJK ideographs are a full em wide; DejaVu would draw a narrow '?' for each).
#include <gtest/gtest.h>

#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_graphics.h"
#include "ui_test_support.h"

namespace sj {
namespace {

using testing_ui::UiFixture;

// Follows characters from the request to the drawn text. Requests gather the glyphs to bake in a
// list kept per scene, and its version moves only when a request adds something. The second test
// then measures a text, requests its glyphs and draws it, and compares the two widths.
TEST(UiFontGlyphs, RequestsKeepEachNewCharacterOnceInOrder) {
  Scene scene;
  EXPECT_EQ(RequestUniversalGlyphs(scene, "Level 12"), 0u) << "ASCII is always baked";
  EXPECT_EQ(FontGlyphs(scene).Version, 0u);
  // Seven Cyrillic letters and three katakana; the space between the words is ASCII and does not
  // count.
  EXPECT_EQ(RequestUniversalGlyphs(scene, "Уровень レベル"), 10u);
  const std::uint64_t version = FontGlyphs(scene).Version;
  EXPECT_EQ(RequestUniversalGlyphs(scene, "レベル Уровень"), 0u);
  EXPECT_EQ(FontGlyphs(scene).Version, version) << "nothing new, no rebuild";
  EXPECT_EQ(RequestUniversalGlyphs(scene, std::string("\xff\xfe") + "\xF0\x9F\x98\x80"), 0u)
      << "bad bytes and characters beyond the basic plane are not baked";
  const std::vector<char32_t>& glyphs = FontGlyphs(scene).Universal;
  EXPECT_TRUE(std::is_sorted(glyphs.begin(), glyphs.end()));
  // The list is sorted by code point, not by the order of the requests.
  EXPECT_EQ(glyphs.front(), U'У');
  EXPECT_EQ(glyphs.back(), U'レ');
}

TEST_F(UiFixture, TextsInTheUniversalFontAreMeasuredAndDrawnWithIt) {
  if (UiTextMetrics::FindUniversalFontFile().empty())
    GTEST_SKIP() << "no universal font installed (package fonts-wqy-microhei)";
  UiTextMetrics& metrics = TextMetrics(scene);
  const float measured = metrics.Advance("日本語", 76.f, false, UiFont::Universal);
  EXPECT_GT(measured, 1.5f * metrics.Advance("日本語", 76.f, false)) << "DejaVu has no such glyphs";

  UiCanvas& canvas = MakeCanvas();
  UiRect& label = MakeRect(canvas, "Title", {0.5f, 0.5f}, {1000, 120});
  UiText& text = label.Object().AddComponent<UiText>();
  text.SetFontSize(76);
  text.SetFont(UiFont::Universal);
  text.SetText("日本語");
  // Requested before the recorder draws its frame, because these characters are outside the ASCII
  // that is baked without asking.
  RequestUniversalGlyphs(scene, text.Text());
  UiDrawRecorder recorder(scene);
  EXPECT_GT(recorder.Frame(), 0);
  const float width = recorder.DrawnBounds().Max.x - recorder.DrawnBounds().Min.x;
  EXPECT_GT(width, 2 * 76.f) << "three ideographs, not three narrow '?'";
  // The measured width adds up full advances while the drawn bounds enclose the glyph shapes, so
  // the two agree only roughly.
  EXPECT_NEAR(width, measured, 0.1f * measured) << "what layout measured is what is drawn";
}

}  // namespace
}  // namespace sj
