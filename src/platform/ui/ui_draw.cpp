#include "platform/ui/ui_draw.h"

// Sections: fonts; colours, coordinates and shapes; images; text, caret and dropdowns; font loading
// and drawing; recorder.

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include <imgui.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/debug/debug_overlay.h"
#include "platform/render/render.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

namespace {

// --- Fonts ---------------------------------------------------------------------------------------

// Baked pixel sizes; text is drawn with the smallest face at least as large as it needs, so it
// is only ever scaled down (crisp) except above the largest size.
constexpr std::array<float, 6> kFontSizes = {15.f, 20.f, 28.f, 40.f, 56.f, 76.f};
constexpr float kDebugFontSize = 15.f;

// Kept once per scene. The face pointers belong to Atlas and die when it is cleared or destroyed,
// so this is reset together with it.
struct UiFonts {
  std::array<ImFont*, kFontSizes.size()> Regular{};
  std::array<ImFont*, kFontSizes.size()> Bold{};
  // The universal face, when a text asked for its glyphs; null entries draw with DejaVu.
  std::array<ImFont*, kFontSizes.size()> Universal{};
  ImFont* Fallback = nullptr;  // ImGui's built-in font when DejaVu is missing
  ImFontAtlas* Atlas = nullptr;  // the atlas the faces belong to
  std::uint64_t GlyphVersion = 0;  // of UiFontGlyphs, when the faces were added
  // The atlas reads these when it builds, so they live as long as the faces.
  std::vector<ImWchar> UniversalRanges;
  std::vector<char> UniversalFile;
};

// Latin with its supplements, dashes, quotes and the minus sign for the small faces; the large
// faces keep to Latin-1 so the atlas stays small.
constexpr ImWchar kWideRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x2212, 0x2212, 0};
constexpr ImWchar kNarrowRanges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2212, 0x2212, 0};

// Sizes 15, 20 and 28 get the wide ranges and double horizontal sampling; 40, 56 and 76 get the
// narrow ranges and single sampling, where the extra texture space would cost most.
ImFont* AddFace(ImFontAtlas& atlas, const std::string& path, float size) {
  ImFontConfig config;
  config.OversampleH = size < 30.f ? 2 : 1;
  config.OversampleV = 1;
  const ImWchar* ranges = size < 30.f ? kWideRanges : kNarrowRanges;
  return atlas.AddFontFromFileTTF(path.c_str(), size, &config, ranges);
}

// The universal face at one size, baked for printable ASCII and the requested glyphs only.
ImFont* AddUniversalFace(ImFontAtlas& atlas, UiFonts& fonts, float size) {
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;  // one copy of the file serves every size
  config.OversampleH = size < 30.f ? 2 : 1;
  config.OversampleV = 1;
  return atlas.AddFontFromMemoryTTF(fonts.UniversalFile.data(), static_cast<int>(fonts.UniversalFile.size()),
                                    size, &config, fonts.UniversalRanges.data());
}

// Builds ImGui's list of first and last pairs. Glyphs 4E00, 4E01 and 4E03 become the pairs
// 4E00-4E01 and 4E03-4E03 after the ASCII pair. Only neighbours in input order merge, so ascending
// input gives the shortest list.
std::vector<ImWchar> UniversalRanges(const std::vector<char32_t>& glyphs) {
  std::vector<ImWchar> ranges = {0x0020, 0x007E};
  for (char32_t cp : glyphs) {
    const auto c = static_cast<ImWchar>(cp);
    if (ranges.back() + 1 == c)
      ranges.back() = c;
    else
      ranges.insert(ranges.end(), {c, c});
  }
  // ImGui reads pairs until it meets a zero.
  ranges.push_back(0);
  return ranges;
}

// An empty file counts as a failure too, so the caller never hands the atlas a buffer without
// data.
bool ReadWholeFile(const std::string& path, std::vector<char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// On every early return the Universal entries stay null, which is what makes PickFont fall through
// to the DejaVu faces.
void LoadUniversalFaces(Scene& scene, ImFontAtlas& atlas, UiFonts& fonts) {
  const UiFontGlyphs& glyphs = FontGlyphs(scene);
  if (glyphs.Universal.empty()) return;  // no text needs it yet: keep the atlas small
  const std::string path = UiTextMetrics::FindUniversalFontFile();
  if (path.empty() || !ReadWholeFile(path, fonts.UniversalFile)) {
    scene.GetLog().Warning("UI font: the universal face (wqy-microhei.ttc, package fonts-wqy-microhei) "
                           "not found; its texts are drawn with DejaVu Sans");
    return;
  }
  fonts.UniversalRanges = UniversalRanges(glyphs.Universal);
  for (std::size_t i = 0; i < kFontSizes.size(); ++i)
    fonts.Universal[i] = AddUniversalFace(atlas, fonts, kFontSizes[i]);
  // The 95 are the printable ASCII characters 0x20 to 0x7E that UniversalRanges puts first.
  scene.GetLog().Info(Concat("UI font: universal face with ", glyphs.Universal.size() + 95,
                             " glyphs at ", kFontSizes.size(), " sizes"));
}

// Chooses by size in display units: 22 gets the 28 face and is scaled down, 90 gets the 76 face
// and is scaled up. The universal face is tried before Fallback, so it still serves its texts when
// DejaVu is missing.
ImFont* PickFont(const UiFonts& fonts, float pixels, bool bold, UiFont font = UiFont::Default) {
  // Faces made for another context's atlas can't be drawn with this one's texture, so ImGui's
  // current font stands in until the fonts are loaded here.
  if (!fonts.Atlas || fonts.Atlas != ImGui::GetIO().Fonts) return ImGui::GetFont();
  if (font == UiFont::Universal && fonts.Universal[0]) {
    for (std::size_t i = 0; i < kFontSizes.size(); ++i)
      if (kFontSizes[i] >= pixels) return fonts.Universal[i];
    return fonts.Universal.back();
  }
  if (fonts.Fallback) return fonts.Fallback;
  const auto& faces = bold ? fonts.Bold : fonts.Regular;
  for (std::size_t i = 0; i < kFontSizes.size(); ++i)
    if (faces[i] && kFontSizes[i] >= pixels) return faces[i];
  for (std::size_t i = kFontSizes.size(); i-- > 0;)
    if (faces[i]) return faces[i];
  return ImGui::GetFont();
}

// --- Colours, coordinates and shapes -------------------------------------------------------------

ImU32 ToColor(glm::vec4 c) {
  c = glm::clamp(c, glm::vec4(0.f), glm::vec4(1.f));
  return IM_COL32(static_cast<int>(c.r * 255.f + 0.5f), static_cast<int>(c.g * 255.f + 0.5f),
                  static_cast<int>(c.b * 255.f + 0.5f), static_cast<int>(c.a * 255.f + 0.5f));
}

// Screen pixels (bottom-left origin, y up) to ImGui's display coordinates (top-left, y down).
struct Mapper {
  // In screen pixels, while scale is display units per pixel. With 2000 pixels shown on a display
  // 1000 high, y = 1500 maps to (2000 - 1500) * 0.5 = 250.
  float screenHeight = 1.f;
  glm::vec2 scale{1.f};
  ImVec2 operator()(glm::vec2 p) const { return {p.x * scale.x, (screenHeight - p.y) * scale.y}; }
  // A box as ImGui's top-left and bottom-right corners.
  void Box(const UiBounds& b, ImVec2& min, ImVec2& max) const {
    // Flipping y swaps the vertical edges, so the top-left corner takes the box's Max.y.
    min = (*this)({b.Min.x, b.Max.y});
    max = (*this)({b.Max.x, b.Min.y});
  }
};

// Borrowed pointers for one drawing pass; MakeContext builds a new one each time, so nothing here
// should be kept across frames.
struct DrawContext {
  ImDrawList* List = nullptr;
  Mapper Map;
  const UiFonts* Fonts = nullptr;
  Scene* World = nullptr;
};

constexpr float kPi = 3.14159265358979f;

// Triangle fan around points[0]; one shared vertex per point so neighbours leave no seams.
void Fan(DrawContext& dc, const glm::vec2* points, int count, ImU32 color) {
  if (count < 3) return;
  ImDrawList& dl = *dc.List;
  // The white texel of the font atlas lets plain shapes share a draw command with text instead of
  // switching textures.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // ImGui expects exactly the reserved amount to be written. Five points make three triangles:
  // nine indices and five vertices.
  dl.PrimReserve((count - 2) * 3, count);
  // Read after the reserve, which may start a new vertex range, and before the writes, since
  // PrimWriteVtx advances the counter.
  const unsigned int base = dl._VtxCurrentIdx;
  for (int i = 0; i < count; ++i) dl.PrimWriteVtx(dc.Map(points[i]), uv, color);
  for (int i = 1; i < count - 1; ++i) {
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
}

// The sweep of an ellipse from its centre: the centre, then points along the arc.
void EllipseSweep(DrawContext& dc, const UiBounds& box, float start, float sweep, ImU32 color) {
  constexpr int kMaxSegments = 64;
  // The centre plus one more arc point than there are segments: 66 entries for a full turn. A
  // sweep beyond one full turn in either direction would not fit.
  std::array<glm::vec2, kMaxSegments + 2> points;
  const glm::vec2 center = box.Center();
  const glm::vec2 radius = box.Size() * 0.5f;
  // Segments follow the share of the circle, so a quarter turn gets 16. The minimum of 3 keeps a
  // thin slice curved.
  const int segments = std::max(3, static_cast<int>(std::ceil(kMaxSegments * std::abs(sweep) / (2 * kPi))));
  points[0] = center;
  for (int i = 0; i <= segments; ++i) {
    const float a = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
    points[i + 1] = center + radius * glm::vec2(std::cos(a), std::sin(a));
  }
  Fan(dc, points.data(), segments + 2, color);
}

void EllipseRing(DrawContext& dc, const UiBounds& box, float start, float sweep, float thickness,
                 ImU32 color) {
  ImDrawList& dl = *dc.List;
  const glm::vec2 center = box.Center();
  // The stroke is centred on its path, so the path moves in by half the thickness. A box 100 wide
  // with a ring of 10 gets radius 45, and the ring covers 40 to 50.
  const glm::vec2 radius = glm::max(box.Size() * 0.5f - thickness * 0.5f, glm::vec2(0.f));
  const int segments = std::max(4, static_cast<int>(std::ceil(64.f * std::abs(sweep) / (2 * kPi))));
  for (int i = 0; i <= segments; ++i) {
    const float a = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
    dl.PathLineTo(dc.Map(center + radius * glm::vec2(std::cos(a), std::sin(a))));
  }
  // A full turn is joined end to end, which avoids a notch at the start angle; a partial ring must
  // keep its two ends open. The small tolerance absorbs float rounding.
  const bool closed = std::abs(sweep) >= 2 * kPi - 1e-4f;
  dl.PathStroke(color, closed ? ImDrawFlags_Closed : 0, thickness * dc.Map.scale.y);
}

// --- Images --------------------------------------------------------------------------------------

ImTextureID TextureOf(DrawContext& dc, const UiImage& image) {
  if (!image.SourceSprite || !image.SourceSprite->SourceTexture) return nullptr;
  // The renderer answers the native handle (a GL texture name), uploading the texture when
  // needed; headless, or without a renderer, images draw as plain coloured boxes.
  RenderModule* render = GetRenderModule(*dc.World);
  if (!render) return nullptr;
  return reinterpret_cast<ImTextureID>(render->NativeTextureHandle(*image.SourceSprite->SourceTexture));
}

// The image's UVs at a point of its rectangle (v grows upward, as the texture's rows do).
glm::vec2 UvAt(const glm::vec4& uv, const UiBounds& rect, glm::vec2 p) {
  // The lower bound avoids dividing by zero for a rectangle without width or height.
  const glm::vec2 t = (p - rect.Min) / glm::max(rect.Size(), glm::vec2(1e-6f));
  return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

// Draws the filled part that ComputeFillGeometry found. Positions and g are in screen pixels, but
// rounding is already in display units; polygon fills don't use it. A null texture means a flat
// colour.
void DrawBoxShape(DrawContext& dc, const UiImage& image, const UiBounds& rect, const UiFillGeometry& g,
                  float rounding, ImU32 color, ImTextureID texture) {
  ImDrawList& dl = *dc.List;
  if (g.Type == UiFillGeometry::Kind::Polygon) {
    if (!texture) {
      Fan(dc, g.Points.data(), g.PointCount, color);
      return;
    }
    const glm::vec4 uv = image.SourceSprite->UVRect();
    // Set before reserving, so the triangles land in a draw command that uses the sprite's
    // texture; the pop below must match it.
    dl.PushTextureID(texture);
    dl.PrimReserve((g.PointCount - 2) * 3, g.PointCount);
    const unsigned int base = dl._VtxCurrentIdx;
    for (int i = 0; i < g.PointCount; ++i) {
      // Mapped against the whole rectangle, not the filled part, so a partial fill uncovers the
      // image instead of squeezing it.
      const glm::vec2 t = UvAt(uv, rect, g.Points[i]);
      dl.PrimWriteVtx(dc.Map(g.Points[i]), {t.x, t.y}, color);
    }
    for (int i = 1; i < g.PointCount - 1; ++i) {
      dl.PrimWriteIdx(static_cast<ImDrawIdx>(base));
      dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
      dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    dl.PopTextureID();
    return;
  }

  const UiBounds& box = g.Box;
  ImVec2 min, max;
  if (texture) {
    const glm::vec4 uv = image.SourceSprite->UVRect();
    // ImGui wants the UV of the top-left corner first, hence Max.y here and Min.y for the opposite
    // corner.
    const glm::vec2 uvMin = UvAt(uv, rect, {box.Min.x, box.Max.y});
    const glm::vec2 uvMax = UvAt(uv, rect, {box.Max.x, box.Min.y});
    dc.Map.Box(box, min, max);
    dl.AddImageRounded(texture, min, max, {uvMin.x, uvMin.y}, {uvMax.x, uvMax.y}, color,
                       box == rect ? rounding : 0.f);
    return;
  }
  if (rounding <= 0.f || box == rect) {
    dc.Map.Box(box, min, max);
    dl.AddRectFilled(min, max, color, rounding);
    return;
  }
  // A partly filled rounded bar: a rounded box at least two radii long, cut at the fill's edge,
  // keeps the rounded end until the fill is shorter than the rounding.
  const float r = rounding / dc.Map.scale.y;
  UiBounds shape = box;
  // Only a side that the fill has cut is moved. With a rectangle from 0 to 200, a fill of 0 to 10
  // and r = 20, the last x becomes max(10, 0 + 40) = 40. The box is drawn 40 wide and clipped to
  // 10, showing just the start of the left curve.
  if (box.Min.x > rect.Min.x) shape.Min.x = std::min(box.Min.x, box.Max.x - 2 * r);
  if (box.Max.x < rect.Max.x) shape.Max.x = std::max(box.Max.x, box.Min.x + 2 * r);
  if (box.Min.y > rect.Min.y) shape.Min.y = std::min(box.Min.y, box.Max.y - 2 * r);
  if (box.Max.y < rect.Max.y) shape.Max.y = std::max(box.Max.y, box.Min.y + 2 * r);
  ImVec2 clipMin, clipMax;
  dc.Map.Box(box, clipMin, clipMax);
  // The true argument intersects with the clip rectangle already in force, so this can narrow it
  // but not widen it.
  dl.PushClipRect(clipMin, clipMax, true);
  dc.Map.Box(shape, min, max);
  dl.AddRectFilled(min, max, color, rounding);
  dl.PopClipRect();
}

void DrawEllipseShape(DrawContext& dc, const UiBounds& rect, const UiFillGeometry& g, float ring,
                      ImU32 color) {
  // Radial fills of an ellipse sweep around its centre; box fills cut it.
  float start = 0.f;
  float sweep = 2 * kPi;
  if (g.Type == UiFillGeometry::Kind::Polygon) {
    start = g.StartAngle;
    sweep = g.Sweep;
  }
  // A box fill keeps the ellipse at full size and clips it, so half a fill shows half an ellipse,
  // not a narrower one.
  const bool cut = g.Type == UiFillGeometry::Kind::Box && !(g.Box == rect);
  if (cut) {
    ImVec2 clipMin, clipMax;
    dc.Map.Box(g.Box, clipMin, clipMax);
    dc.List->PushClipRect(clipMin, clipMax, true);
  }
  if (ring > 0.f)
    EllipseRing(dc, rect, start, sweep, ring, color);
  else
    EllipseSweep(dc, rect, start, sweep, color);
  if (cut) dc.List->PopClipRect();
}

void DrawImage(DrawContext& dc, const UiImage& image, const UiRect& rect) {
  const glm::vec4 color = image.DrawColor();
  const UiBounds& box = rect.ScreenRect();
  if (box.Width() <= 0.f || box.Height() <= 0.f) return;
  const glm::vec2 ps = rect.PixelScale();
  // Capped at half the shorter side: a radius of 1000 on a 200 by 60 box gives 30, a pill shape.
  // Rounding is converted to display units here, while ring stays in screen pixels because
  // EllipseRing converts it itself.
  const float rounding =
      std::min(image.CornerRadius * ps.y, std::min(box.Width(), box.Height()) * 0.5f) * dc.Map.scale.y;
  const float ring = image.RingThickness * ps.y;

  // Shared by the shadow and the image. The fill is computed afresh at each position, so the
  // shadow of a half-filled bar is half filled too.
  auto draw = [&](const UiBounds& at, glm::vec4 c, bool textured) {
    if (c.a <= 0.f) return;
    const UiFillGeometry g = ComputeFillGeometry(image, at);
    if (g.Type == UiFillGeometry::Kind::Empty) return;
    if (image.Shape == UiImageShape::Ellipse) {
      DrawEllipseShape(dc, at, g, ring, ToColor(c));
      return;
    }
    DrawBoxShape(dc, image, at, g, rounding, ToColor(c), textured ? TextureOf(dc, image) : nullptr);
  };

  // Drawn first so the image covers it. It is untextured, so it takes the outline of the shape
  // rather than the sprite's transparent parts, and the element's Alpha fades it along with the
  // image.
  if (image.ShadowOffset != glm::vec2(0.f)) {
    const glm::vec2 offset = image.ShadowOffset * ps;
    glm::vec4 shadow = image.ShadowColor;
    shadow.a *= rect.Alpha();
    draw({box.Min + offset, box.Max + offset}, shadow, false);
  }
  draw(box, color, true);
}

// --- Text, caret and dropdowns -------------------------------------------------------------------

void DrawTextRuns(DrawContext& dc, ImFont* font, float size, const std::string& text,
                  const std::vector<UiTextLine>& lines, const ImVec2& min, const ImVec2& max,
                  glm::vec2 align, ImU32 color, ImVec2 offset) {
  const float total = size * static_cast<float>(lines.size());
  float y = min.y + (max.y - min.y - total) * (1.f - align.y) + offset.y;
  const float width = max.x - min.x;
  for (const UiTextLine& line : lines) {
    const char* begin = text.data() + line.Begin;
    const char* end = text.data() + line.End;
    // A blank line draws nothing but still advances y below.
    if (begin != end) {
      const float w = font->CalcTextSizeA(size, FLT_MAX, 0.f, begin, end).x;
      const float x = min.x + (width - w) * align.x + offset.x;
      // Whole coordinates keep the glyph edges sharp.
      dc.List->AddText(font, size, {std::floor(x + 0.5f), std::floor(y + 0.5f)}, color, begin, end);
    }
    y += size;
  }
}

void DrawText(DrawContext& dc, UiText& text, const UiRect& rect) {
  if (text.Text().empty()) return;
  const glm::vec4 color = text.DrawColor();
  if (color.a <= 0.f) return;
  const glm::vec2 ps = rect.PixelScale();
  const float pixels = text.FontSize() * ps.y;
  // Text under one pixel high would be unreadable, so font choice and line breaking are skipped.
  if (pixels < 1.f) return;
  const float size = pixels * dc.Map.scale.y;
  ImFont* font = PickFont(*dc.Fonts, size, text.Bold(), text.Font());
  // Lines break at the width in canvas units, not pixels, so the breaks don't depend on the
  // screen's scale.
  const std::vector<UiTextLine>& lines = text.Lines(rect.LayoutRect().Width());
  ImVec2 min, max;
  dc.Map.Box(rect.ScreenRect(), min, max);
  const glm::vec2 align = AlignmentFactor(text.Alignment);

  if (text.ShadowOffset != glm::vec2(0.f)) {
    glm::vec4 shadow = text.ShadowColor;
    shadow.a *= rect.Alpha();
    // Offsets point up for positive y as canvas coordinates do, while display y grows downward,
    // hence the minus sign.
    const ImVec2 o(text.ShadowOffset.x * ps.x * dc.Map.scale.x, -text.ShadowOffset.y * ps.y * dc.Map.scale.y);
    DrawTextRuns(dc, font, size, text.Text(), lines, min, max, align, ToColor(shadow), o);
  }
  if (text.OutlineWidth > 0.f) {
    glm::vec4 outline = text.OutlineColor;
    // Multiplying by the text's own alpha makes the outline fade out with the letters it
    // surrounds.
    outline.a *= color.a;
    const ImU32 c = ToColor(outline);
    const float w = std::max(1.f, text.OutlineWidth * ps.y * dc.Map.scale.y);
    // About 1 / sqrt(2), so the diagonal copies lie as far out as the straight ones: w = 2 moves
    // them 1.41 on each axis.
    const float d = w * 0.7071f;
    const ImVec2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    // Eight shifted copies form the outline, so outlined text costs nine draws of the same lines,
    // ten with a shadow.
    for (const ImVec2& o : offsets) DrawTextRuns(dc, font, size, text.Text(), lines, min, max, align, c, o);
  }
  DrawTextRuns(dc, font, size, text.Text(), lines, min, max, align, ToColor(color), {0, 0});
}

void DrawCaret(DrawContext& dc, const UiInputField& field) {
  // Blinks by halves of RealNow: 0.7 gives 1, which is odd and hidden, and 1.2 gives 2, which is
  // shown.
  if (static_cast<long long>(dc.World->GetTime().RealNow() * 2.0) % 2 == 1) return;
  UiText* text = field.TextComponent.Get();
  if (!text || !text->IsActiveAndEnabled()) return;
  const UiRect& rect = text->Rect();
  const glm::vec2 ps = rect.PixelScale();
  const float size = text->FontSize() * ps.y * dc.Map.scale.y;
  ImFont* font = PickFont(*dc.Fonts, size, text->Bold(), text->Font());
  ImVec2 min, max;
  dc.Map.Box(rect.ScreenRect(), min, max);
  const glm::vec2 align = AlignmentFactor(text->Alignment);
  const std::string& s = field.Text();
  const float full = s.empty() ? 0.f : font->CalcTextSizeA(size, FLT_MAX, 0.f, s.data(), s.data() + s.size()).x;
  // The caret stands at the aligned start of the text plus the width before it. Text 100 wide
  // centred in 200 starts at 50, so 40 of leading text puts it at 90. The position is a byte
  // offset, held to the string's length so that the end pointer stays inside it.
  const float before =
      font->CalcTextSizeA(size, FLT_MAX, 0.f, s.data(), s.data() + std::min(field.CaretPosition(), s.size())).x;
  const float x = min.x + (max.x - min.x - full) * align.x + before;
  const float y = min.y + (max.y - min.y - size) * (1.f - align.y);
  dc.List->AddLine({x + 1.f, y}, {x + 1.f, y + size}, ToColor(field.CaretColor), std::max(1.f, size * 0.06f));
}

void DrawDropdownList(DrawContext& dc, const UiDropdown& dropdown) {
  const int count = static_cast<int>(dropdown.Options().size());
  if (count == 0) return;
  const UiRect* rect = dropdown.GetComponent<UiRect>();
  if (!rect) return;
  // The background is the union of the option boxes, so it fits whichever way the list opens.
  // Option 0 exists because an empty list has already returned.
  UiBounds all = dropdown.OptionScreenRect(0);
  for (int i = 1; i < count; ++i) {
    const UiBounds b = dropdown.OptionScreenRect(i);
    all.Min = glm::min(all.Min, b.Min);
    all.Max = glm::max(all.Max, b.Max);
  }
  const float rounding = 12.f * rect->PixelScale().y * dc.Map.scale.y;
  ImVec2 min, max;
  // The shadow is the same box moved 6 canvas units down, negative because y still grows upward
  // here.
  dc.Map.Box({all.Min + glm::vec2(0, -6.f * rect->PixelScale().y), all.Max + glm::vec2(0, -6.f * rect->PixelScale().y)}, min, max);
  dc.List->AddRectFilled(min, max, IM_COL32(0, 0, 0, 60), rounding);
  dc.Map.Box(all, min, max);
  dc.List->AddRectFilled(min, max, ToColor(dropdown.ListColor), rounding);
  const float size = dropdown.OptionHeight * 0.45f * rect->PixelScale().y * dc.Map.scale.y;
  ImFont* font = PickFont(*dc.Fonts, size, false);
  for (int i = 0; i < count; ++i) {
    const UiBounds b = dropdown.OptionScreenRect(i);
    dc.Map.Box(b, min, max);
    // Drawn before the option's text, which would otherwise be covered by the highlight.
    if (i == dropdown.Value()) dc.List->AddRectFilled(min, max, ToColor(dropdown.SelectedColor), rounding);
    const std::string& option = dropdown.Options()[i];
    const float x = min.x + size * 0.6f;
    const float y = min.y + (max.y - min.y - size) * 0.5f;
    dc.List->AddText(font, size, {std::floor(x), std::floor(y)}, ToColor(dropdown.OptionTextColor),
                     option.data(), option.data() + option.size());
  }
}

DrawContext MakeContext(Scene& scene) {
  DrawContext dc;
  // The background list lies behind ImGui's windows, so debug windows stay on top of the game's
  // UI.
  dc.List = ImGui::GetBackgroundDrawList();
  dc.World = &scene;
  dc.Fonts = &scene.PerScene<UiFonts>();
  const ScreenInfo& screen = Screen(scene);
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // At least one pixel each way, since the scale below divides by these.
  const glm::vec2 pixels(std::max(1, screen.Width), std::max(1, screen.Height));
  dc.Map.screenHeight = pixels.y;
  dc.Map.scale = glm::vec2(display.x > 0 ? display.x / pixels.x : 1.f, display.y > 0 ? display.y / pixels.y : 1.f);
  return dc;
}

}  // namespace

// --- Font loading and drawing --------------------------------------------------------------------

void LoadUiFonts(Scene& scene) {
  UiFonts& fonts = scene.PerScene<UiFonts>();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();  // a reload starts over; ImGui rebuilds the texture before the next frame
  // Follows the Clear, so the atlas has let go of the old universal face before the buffers it
  // reads are freed.
  fonts = UiFonts{};
  fonts.Atlas = &atlas;
  fonts.GlyphVersion = FontGlyphs(scene).Version;
  const std::string regular = UiTextMetrics::FindFontFile(false);
  const std::string bold = UiTextMetrics::FindFontFile(true);
  if (regular.empty()) {
    scene.GetLog().Warning("UI font: DejaVu Sans not found; drawing with ImGui's built-in font");
    fonts.Fallback = atlas.AddFontDefault();
  } else {
    // The debug windows' face first: ImGui takes the first font as its default.
    AddFace(atlas, regular, kDebugFontSize);
    for (std::size_t i = 0; i < kFontSizes.size(); ++i) {
      fonts.Regular[i] = AddFace(atlas, regular, kFontSizes[i]);
      // Without a bold file both weights share one face, so bold text still draws and takes no
      // extra atlas space.
      fonts.Bold[i] = bold.empty() ? fonts.Regular[i] : AddFace(atlas, bold, kFontSizes[i]);
    }
  }
  LoadUniversalFaces(scene, atlas, fonts);
}

// Reloads only when the set of requested glyphs has changed since the faces were added. A reload
// rebuilds every face, so like LoadUiFonts it belongs between frames.
void RefreshUiFonts(Scene& scene) {
  const UiFonts& fonts = scene.PerScene<UiFonts>();
  // Before the first load the coming LoadUiFonts takes the glyphs as they are then.
  if (!ImGui::GetCurrentContext() || fonts.Atlas != ImGui::GetIO().Fonts) return;
  if (fonts.GlyphVersion != FontGlyphs(scene).Version) LoadUiFonts(scene);
}

void DrawUiCanvases(Scene& scene) {
  UiSystem* ui = UiSystem::Of(scene);
  if (!ui || !ImGui::GetCurrentContext()) return;
  // Must come before the loop, because the node lists hold raw UiRect pointers that are valid only
  // until the tree changes.
  ui->UpdateLayouts();
  DrawContext dc = MakeContext(scene);
  for (UiCanvas* canvas : ui->CanvasesInDrawOrder()) {
    if (!canvas->IsShown()) continue;
    for (const UiNode& node : canvas->Nodes()) {
      UiGraphic* graphic = node.Rect->Graphic();
      if (!graphic || !graphic->IsActiveAndEnabled()) continue;
      if (auto* image = dynamic_cast<UiImage*>(graphic))
        DrawImage(dc, *image, *node.Rect);
      else if (auto* text = dynamic_cast<UiText*>(graphic))
        DrawText(dc, *text, *node.Rect);
    }
  }
  // After all canvases, so that no element drawn later in a tree can cover the caret or the open
  // list.
  if (const UiInputField* field = ui->FocusedInputField()) DrawCaret(dc, *field);
  if (const UiDropdown* dropdown = ui->ExpandedDropdown()) DrawDropdownList(dc, *dropdown);
}

void DrawDebugOverlays(Scene& scene) {
  if (!ImGui::GetCurrentContext()) return;
  DebugOverlayState& state = DebugOverlays(scene);
  // Index loop: an overlay may switch another on or off while drawing.
  for (std::size_t i = 0; i < state.Overlays.size(); ++i) state.Overlays[i]->DrawOverlay();
  // ImGui clears the flag through the pointer when the window is closed, so the window stays
  // closed next frame.
  if (state.ShowDemoWindow && scene.IsDevelopmentBuild()) ImGui::ShowDemoWindow(&state.ShowDemoWindow);
}

void DrawUi(Scene& scene) {
  DrawUiCanvases(scene);
  DrawDebugOverlays(scene);
}

// --- Recorder ------------------------------------------------------------------------------------

struct UiDrawRecorder::Context {
  // May be null when no context was current; it is put back after each use, so the recorder leaves
  // the caller's context as it was.
  ImGuiContext* previous = nullptr;
  ImGuiContext* own = nullptr;
};

UiDrawRecorder::UiDrawRecorder(Scene& scene) : scene(scene), context(std::make_unique<Context>()) {
  context->previous = ImGui::GetCurrentContext();
  context->own = ImGui::CreateContext();
  ImGui::SetCurrentContext(context->own);
  ImGuiIO& io = ImGui::GetIO();
  // Without file names ImGui neither reads nor writes its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  LoadUiFonts(scene);
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  // Called for its side effect: it builds the atlas, which NewFrame requires and which no renderer
  // backend does here. The pixels themselves are not used.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui::SetCurrentContext(context->previous);
}

UiDrawRecorder::~UiDrawRecorder() {
  // The faces die with the private context; the scene must not keep pointing at them.
  UiFonts& fonts = scene.PerScene<UiFonts>();
  ImGui::SetCurrentContext(context->own);
  // Fonts loaded since then for another context are left alone. The private context has to be
  // current for this comparison.
  if (fonts.Atlas == ImGui::GetIO().Fonts) fonts = UiFonts{};
  ImGui::DestroyContext(context->own);
  ImGui::SetCurrentContext(context->previous);
}

// Draws one frame and returns the vertex count of all draw lists, overlay windows included, while
// bounds and commands describe the background list alone.
int UiDrawRecorder::Frame(bool withOverlays) {
  ImGui::SetCurrentContext(context->own);
  ImGuiIO& io = ImGui::GetIO();
  const ScreenInfo& screen = Screen(scene);
  io.DisplaySize = ImVec2(static_cast<float>(screen.Width), static_cast<float>(screen.Height));
  // A fixed step keeps the result independent of the real clock as far as ImGui is concerned.
  io.DeltaTime = 1.f / 60.f;
  ImGui::NewFrame();
  DrawUiCanvases(scene);
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  if (withOverlays) DrawDebugOverlays(scene);
  ImGui::Render();

  bounds = {};
  bool any = false;
  for (const ImDrawVert& v : list->VtxBuffer) {
    // Flips y back, so bounds are in bottom-left coordinates like ScreenRect.
    const glm::vec2 p(v.pos.x, static_cast<float>(screen.Height) - v.pos.y);
    // The first vertex seeds the box; starting from the default would pull the origin into it.
    // Without vertices bounds stays at its default.
    if (!any) bounds = {p, p};
    bounds.Min = glm::min(bounds.Min, p);
    bounds.Max = glm::max(bounds.Max, p);
    any = true;
  }
  commands = list->CmdBuffer.Size;
  // The draw data belongs to the private context and is complete only after Render, so it is read
  // before switching back.
  const int vertices = ImGui::GetDrawData()->TotalVtxCount;
  ImGui::SetCurrentContext(context->previous);
  return vertices;
}

}  // namespace sj
