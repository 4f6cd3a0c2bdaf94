/*
 * Works out what canvas images and texts look like as numbers, without drawing anything. For a
 * partly filled image, ComputeFillGeometry either shortens the box or picks a centre and an arc,
 * which Radial turns into a polygon by casting rays to the box's edges. For a text, setters move a
 * version number, Lines compares it with the last measured one, and Measure splits the string
 * again only when it or the wrap width differs. Widths come from the scene's UiTextMetrics, which
 * decodes UTF-8 and sums glyph advances read from the font files.
 */
#include "platform/ui/ui_graphics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

#include <stb_truetype.h>

#include "platform/core/scene.h"
#include "platform/ui/ui_scene_state.h"

namespace sj {

// --- Graphic ---------------------------------------------------------------------------------------

glm::vec4 UiGraphic::DrawColor() const {
  glm::vec4 c = Color * Tint;
  // The canvas groups' opacity scales alpha alone, so fading leaves the hue as it is. Before
  // OnCreated has run rect is null, and the colour then stands without it.
  if (rect) c.a *= rect->Alpha();
  return c;
}

void UiGraphic::OnCreated() { rect = &EnsureUiRect(Object()); }

// The latest graphic enabled on an object takes the rect's single graphic slot. Moving
// StructureVersion marks the change for whoever compares it.
void UiGraphic::OnEnabled() {
  rect = &EnsureUiRect(Object());
  rect->graphic = this;
  ++UiState(GetScene()).StructureVersion;
}

void UiGraphic::OnDisabled() {
  // Another graphic on the same object may have taken the slot since, so it is cleared only while
  // it still points here. The rect is looked up afresh, which also covers an object that has none.
  if (UiRect* r = Object().GetComponent<UiRect>(); r && r->graphic == this) r->graphic = nullptr;
  ++UiState(GetScene()).StructureVersion;
}

void UiImage::SetFillAmount(float amount) {
  // NaN and infinities become 0, since std::clamp would let a NaN through into the geometry.
  fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

// --- Fill geometry ---------------------------------------------------------------------------------

UiBounds UiFillGeometry::Bounds() const {
  if (Type == Kind::Box) return Box;
  if (Type == Kind::Empty || PointCount == 0) return {};
  // The box grows from the first point, not from a default one, which would wrongly pull the
  // origin in. For a radial fill that point is the sweep's centre, so the centre is part of the
  // bounds.
  UiBounds b{Points[0], Points[0]};
  for (int i = 1; i < PointCount; ++i) {
    b.Min = glm::min(b.Min, Points[i]);
    b.Max = glm::max(b.Max, Points[i]);
  }
  return b;
}

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.f * kPi;

// Where a ray from a point inside (or on the edge of) the box leaves it.
glm::vec2 RayToBoundary(const UiBounds& box, glm::vec2 from, float angle) {
  // The direction has length 1, so t is a distance. Of the edges the ray faces, one per axis, the
  // nearest is where it leaves.
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e30f;
  for (int axis = 0; axis < 2; ++axis) {
    // A ray nearly parallel to an axis never reaches that axis's edges in practice. Skipping it
    // avoids a division by almost zero, for instance at the angle pi, where the float sine is tiny
    // but not zero.
    if (std::abs(d[axis]) < 1e-6f) continue;
    const float edge = d[axis] > 0.f ? box.Max[axis] : box.Min[axis];
    const float candidate = (edge - from[axis]) / d[axis];
    // A start point lying on an edge gives a distance of 0 to that edge; ignoring it lets the ray
    // go on to the opposite or adjoining side.
    if (candidate > 1e-6f) t = std::min(t, candidate);
  }
  // No edge lies ahead, as with a box of no size: the start point itself is the answer.
  if (t > 1e29f) return from;
  return from + d * t;
}

float Wrap(float angle) {
  // fmod keeps the sign of its argument, so negatives are lifted by a full turn into the 0 to 2 pi
  // range: -pi/2 becomes 3 pi/2.
  angle = std::fmod(angle, kTau);
  return angle < 0.f ? angle + kTau : angle;
}

// Builds the visible polygon as centre, boundary point at the start angle, the corners passed on
// the way, boundary point at the end angle. That makes seven points at most, within the ten the
// array holds. The centre must lie inside the rectangle or on its edge.
UiFillGeometry Radial(const UiBounds& rect, glm::vec2 center, float start, float sweep) {
  UiFillGeometry g;
  g.Type = UiFillGeometry::Kind::Polygon;
  g.Center = center;
  g.StartAngle = start;
  g.Sweep = sweep;
  g.Points[g.PointCount++] = center;
  g.Points[g.PointCount++] = RayToBoundary(rect, center, start);

  // Corners strictly inside the sweep, in sweep order.
  const float direction = sweep < 0.f ? -1.f : 1.f;
  const float extent = std::abs(sweep);
  const glm::vec2 corners[4] = {rect.Min, {rect.Max.x, rect.Min.y}, rect.Max, {rect.Min.x, rect.Max.y}};
  std::array<std::pair<float, glm::vec2>, 4> inside{};
  int count = 0;
  for (const glm::vec2& corner : corners) {
    const glm::vec2 d = corner - center;
    // A quarter fill is centred on a corner, and that corner has no direction from itself.
    if (glm::dot(d, d) < 1e-8f) continue;
    // Measures how far the sweep must travel to reach the corner, counted in its own direction, so
    // clockwise and counter-clockwise sweeps share the same test and sort. Corners at either end
    // are left out, because the two boundary rays already supply those points.
    const float relative = Wrap((std::atan2(d.y, d.x) - start) * direction);
    if (relative > 1e-5f && relative < extent - 1e-5f) inside[count++] = {relative, corner};
  }
  for (int i = 1; i < count; ++i)  // at most four: insertion sort
    for (int j = i; j > 0 && inside[j].first < inside[j - 1].first; --j) std::swap(inside[j], inside[j - 1]);
  for (int i = 0; i < count; ++i) g.Points[g.PointCount++] = inside[i].second;
  g.Points[g.PointCount++] = RayToBoundary(rect, center, start + sweep);
  return g;
}

}  // namespace

UiFillGeometry ComputeFillGeometry(const UiBounds& rect, UiImageType type, UiFillMethod method,
                                   int origin, bool clockwise, float amount) {
  // Stays Kind::Empty unless a case below fills it in.
  UiFillGeometry g;
  amount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
  // A Simple image ignores the amount, so even 0 shows it whole. A complete fill is a plain box
  // for every method, and the radial code therefore never has to close a full turn.
  if (type == UiImageType::Simple || amount >= 1.f) {
    g.Type = UiFillGeometry::Kind::Box;
    g.Box = rect;
    return g;
  }
  if (amount <= 0.f) return g;

  const float w = rect.Width();
  const float h = rect.Height();
  switch (method) {
    case UiFillMethod::Horizontal:
      g.Type = UiFillGeometry::Kind::Box;
      g.Box = rect;
      // The box keeps its origin side and moves the other: 200 wide at 0.25 from the right leaves
      // the last 50 units. Any origin other than FillRight fills from the left.
      if (origin == FillRight)
        g.Box.Min.x = rect.Max.x - w * amount;
      else
        g.Box.Max.x = rect.Min.x + w * amount;
      return g;
    case UiFillMethod::Vertical:
      g.Type = UiFillGeometry::Kind::Box;
      g.Box = rect;
      if (origin == FillTop)
        g.Box.Min.y = rect.Max.y - h * amount;
      else
        g.Box.Max.y = rect.Min.y + h * amount;
      return g;
    default: break;
  }

  // Radial fills: centre, the direction into the rectangle, and the range swept.
  glm::vec2 center = rect.Center();
  float inward = 0.f;
  float range = kTau;
  const float sign = clockwise ? -1.f : 1.f;
  if (method == UiFillMethod::Radial360) {
    static constexpr float kStarts[4] = {-kPi / 2, 0.f, kPi / 2, kPi};  // bottom, right, top, left
    // Masking with 3 keeps the index inside the table for any origin, so 5 acts as 1.
    return Radial(rect, center, kStarts[origin & 3], sign * amount * kTau);
  }
  if (method == UiFillMethod::Radial180) {
    range = kPi;
    switch (origin & 3) {
      case 0: center = {rect.Center().x, rect.Min.y}; inward = kPi / 2; break;   // bottom
      case 1: center = {rect.Min.x, rect.Center().y}; inward = 0.f; break;        // left
      case 2: center = {rect.Center().x, rect.Max.y}; inward = -kPi / 2; break;  // top
      default: center = {rect.Max.x, rect.Center().y}; inward = kPi; break;       // right
    }
  } else {  // Radial90
    range = kPi / 2;
    switch (origin & 3) {
      case 0: center = rect.Min; inward = kPi / 4; break;                        // bottom-left
      case 1: center = {rect.Min.x, rect.Max.y}; inward = -kPi / 4; break;      // top-left
      case 2: center = rect.Max; inward = -3 * kPi / 4; break;                   // top-right
      default: center = {rect.Max.x, rect.Min.y}; inward = 3 * kPi / 4; break;  // bottom-right
    }
  }
  // Half the range is stepped back from the inward direction, so the full sweep spans exactly the
  // part inside the rectangle. Bottom origin, Radial180, clockwise: inward pi/2 gives a start of
  // pi (pointing left), and an amount of 0.25 sweeps -pi/4, ending at 3 pi/4.
  const float start = inward - sign * range * 0.5f;
  return Radial(rect, center, start, sign * amount * range);
}

// --- Text ------------------------------------------------------------------------------------------

void UiText::SetText(std::string_view value) {
  // Writing the same text leaves the version alone, so setting a label every frame costs no new
  // measuring. The other setters follow the same rule.
  if (text == value) return;
  text.assign(value);
  ++version;
}

void UiText::SetFontSize(float size) {
  size = std::isfinite(size) ? std::max(size, 0.f) : 0.f;
  if (size == fontSize) return;
  fontSize = size;
  ++version;
}

void UiText::SetBold(bool value) {
  if (value == bold) return;
  bold = value;
  ++version;
}

void UiText::SetFont(UiFont value) {
  if (value == font) return;
  font = value;
  ++version;
}

void UiText::SetWrap(bool value) {
  if (value == wrap) return;
  wrap = value;
  ++version;
}

// Ignores word wrap and measures anew at each call. Unlike Lines, it counts trailing blanks in the
// width.
glm::vec2 UiText::PreferredSize() {
  if (text.empty()) return glm::vec2(0.f);
  UiTextMetrics& metrics = TextMetrics(GetScene());
  float widest = 0.f;
  int lineCount = 0;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    widest = std::max(widest, metrics.Advance(std::string_view(text).substr(begin, end - begin),
                                              fontSize, bold, font));
    ++lineCount;
    // A final '\n' still opens a last, empty line: "ab\n" at size 40 is 80 high.
    if (end >= text.size()) break;
    begin = end + 1;
  }
  return {widest, static_cast<float>(lineCount) * LineHeight()};
}

const std::vector<UiTextLine>& UiText::Lines(float wrapWidth) {
  // Without wrapping, every width maps to the same key, so resizing the rectangle does not discard
  // the cached lines.
  if (!wrap) wrapWidth = -1.f;
  // version starts at 1 and measuredVersion at 0, so the first call always measures. The returned
  // reference is to the member vector, which the next measuring rewrites.
  if (measuredVersion != version || measuredWrap != wrapWidth) Measure(wrapWidth);
  return lines;
}

void UiText::Measure(float wrapWidth) {
  // Stamped before the early return, so an empty text also counts as measured.
  measuredVersion = version;
  measuredWrap = wrapWidth;
  lines.clear();
  if (text.empty()) return;
  UiTextMetrics& metrics = TextMetrics(GetScene());
  const std::string_view all(text);
  auto width = [&](std::size_t b, std::size_t e) {
    while (e > b && all[e - 1] == ' ') --e;  // trailing blanks do not count toward alignment
    return metrics.Advance(all.substr(b, e - b), fontSize, bold, font);
  };
  auto push = [&](std::size_t b, std::size_t e) {
    std::size_t trimmed = e;
    while (trimmed > b && all[trimmed - 1] == ' ') --trimmed;
    lines.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(trimmed), width(b, e)});
  };

  std::size_t paragraph = 0;
  while (true) {
    const std::size_t end = std::min(all.find('\n', paragraph), all.size());
    if (wrapWidth <= 0.f) {
      push(paragraph, end);
    } else {
      // Greedy word wrap; a word wider than the box stays alone on its line.
      std::size_t lineStart = paragraph;
      std::size_t i = paragraph;
      while (true) {
        // i is the end of what the line already holds; wordEnd takes in the blanks after it plus
        // the next word. If five characters fit, "aa bb cc" accepts 2, then 5, refuses 8, and
        // gives "aa bb" and "cc".
        std::size_t wordEnd = i;
        while (wordEnd < end && all[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < end && all[wordEnd] != ' ') ++wordEnd;
        // The first word is accepted whatever its width, otherwise a word wider than the box would
        // never advance the loop. An empty paragraph passes here too and yields its empty line.
        if (i == lineStart || width(lineStart, wordEnd) <= wrapWidth) {
          i = wordEnd;
          if (i >= end) {
            push(lineStart, end);
            break;
          }
          continue;
        }
        push(lineStart, i);
        lineStart = i;
        while (lineStart < end && all[lineStart] == ' ') ++lineStart;
        i = lineStart;
        // Only blanks were left after a line that was already too wide; they make no line of their
        // own.
        if (lineStart >= end) break;
      }
    }
    if (end >= all.size()) break;
    paragraph = end + 1;
  }
}

// Needs i below text.size(). Each path moves i forward by at least one byte, which is what lets
// the callers' loops end on malformed input.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= text.size()) {
    i = text.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      // Stops at the byte that broke the sequence without consuming it, so a valid character
      // starting there is still decoded.
      i += k;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E4 B8 AD goes from 4 to 0x138 to 0x4E2D.
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// --- Metrics ---------------------------------------------------------------------------------------

struct UiTextMetrics::Face {
  // info points into these bytes, so they must stay unchanged for as long as the face is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float unitScale = 0.f;  // font units to pixels for a 1-pixel font size
  std::array<float, 0x180> cached{};  // advances at size 1 for Latin code points
};

// Defined here, where Face is complete, because the unique_ptr members need its full type to
// destroy it.
UiTextMetrics::UiTextMetrics() = default;
UiTextMetrics::~UiTextMetrics() = default;

namespace {

std::string FirstExisting(std::initializer_list<const char*> folders, const char* name) {
  std::error_code error;
  for (const char* folder : folders) {
    std::string path = std::string(folder) + name;
    // The error_code overload makes a folder that cannot be examined count as a miss instead of
    // throwing. Earlier folders win.
    if (std::filesystem::exists(path, error)) return path;
  }
  return {};
}

}  // namespace

std::string UiTextMetrics::FindFontFile(bool bold) {
  return FirstExisting({"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                        "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"},
                       bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::string UiTextMetrics::FindUniversalFontFile() {
  return FirstExisting({"/usr/share/fonts/truetype/wqy/", "/usr/share/fonts/wqy-microhei/",
                        "/usr/share/fonts/TTF/", "/usr/local/share/fonts/"},
                       "wqy-microhei.ttc");
}

std::unique_ptr<UiTextMetrics::Face> UiTextMetrics::ReadFace(const std::string& path) {
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto face = std::make_unique<Face>();
  face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A collection (.ttc) holds several faces; the first is the proportional one.
  const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
  // The offset is -1 for an empty file or one that is not a font; every failure ends in a null
  // face, which callers treat as missing.
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) return nullptr;
  face->unitScale = stbtt_ScaleForPixelHeight(&face->info, 1.f);
  for (std::uint32_t cp = 0; cp < face->cached.size(); ++cp) {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(cp), &advance, &bearing);
    face->cached[cp] = static_cast<float>(advance) * face->unitScale;
  }
  return face;
}

void UiTextMetrics::Load() {
  // Set before reading, so missing files are not searched for again on each measurement.
  loaded = true;
  regular = ReadFace(FindFontFile(false));
  boldFace = ReadFace(FindFontFile(true));  // a missing bold face measures with the regular one
}

const UiTextMetrics::Face* UiTextMetrics::UniversalFace() {
  if (!universalLoaded) {
    // The file is read only when a text first uses this face, and a failed attempt is not
    // repeated, which also limits the warning to one.
    universalLoaded = true;
    universal = ReadFace(FindUniversalFontFile());
    if (!universal && warnings)
      warnings->Warning("UI font: the universal face (wqy-microhei.ttc, package fonts-wqy-microhei) "
                   "not found; its texts are measured and drawn with DejaVu Sans");
  }
  return universal.get();
}

void UiTextMetrics::EnsureLoaded(Log& sceneLog) {
  warnings = &sceneLog;
  if (!loaded) Load();
  // Kept apart from loaded because Advance can load the faces without a log; the warning is then
  // still given here, once.
  if (!reported && !regular) {
    reported = true;
    sceneLog.Warning("UI font: DejaVu Sans not found under /usr/share/fonts; text is measured "
                     "approximately and drawn with ImGui's built-in font");
  }
}

bool UiTextMetrics::HasFont() const { return regular != nullptr; }

float UiTextMetrics::Advance(std::string_view utf8, float size, bool bold, UiFont font) {
  if (!loaded) Load();
  const Face* face = font == UiFont::Universal ? UniversalFace() : nullptr;
  // The universal face has no bold variant here, so bold matters only once the choice falls to the
  // default faces.
  if (!face) face = bold && boldFace ? boldFace.get() : regular.get();
  float total = 0.f;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::uint32_t cp = DecodeUtf8(utf8, i);
    if (!face) {
      // Counted per code point, not per byte: four characters at size 40 come to 4 x 0.55 x 40 =
      // 88.
      total += 0.55f;  // ImGui's built-in font is about this wide per character
      continue;
    }
    if (cp < face->cached.size()) {
      total += face->cached[cp];
      continue;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(cp), &advance, &bearing);
    total += static_cast<float>(advance) * face->unitScale;
  }
  // Advances are summed at size 1 and scaled once, with no kerning between pairs.
  return total * size;
}

UiTextMetrics& TextMetrics(Scene& scene) {
  UiTextMetrics& metrics = scene.PerScene<UiTextMetrics>();
  // Runs at every call, so the log pointer is in place before UniversalFace may need it.
  metrics.EnsureLoaded(scene.GetLog());
  return metrics;
}

}  // namespace sj
