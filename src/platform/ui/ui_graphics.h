// What the canvas draws and hit-tests: UiImage (boxes, circles and rings with fill amounts, the
// bars and icons of every screen) and UiText (labels with alignment, outline, bold). Fill geometry
// and text measurement are plain functions, so headless runs compute what would be drawn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_font.h"
#include "platform/ui/ui_rect.h"

namespace sj {

struct Sprite;

// Base of everything the canvas draws and hit-tests.
class UiImage;
class UiText;

class UiGraphic : public Component {
 public:
  glm::vec4 Color{1.f};
  // Whether pointers stop at this graphic (labels on buttons pass the press up to the button).
  bool RaycastTarget = true;
  // A darker copy drawn behind, offset in canvas units (zero: none); buttons get their lip.
  glm::vec2 ShadowOffset{0.f};
  glm::vec4 ShadowColor{0.f, 0.f, 0.f, 0.35f};

  // The tint a button or other selectable lays over Color (pressed, highlighted, disabled).
  glm::vec4 Tint{1.f};
  // What is drawn: Color x Tint with the canvas groups' opacity.
  glm::vec4 DrawColor() const;
  UiRect& Rect() const { return *rect; }
  // The graphic as a text or an image, or null: the canvas asks for every rectangle every frame,
  // where a dynamic_cast would cost more than the rest of its check.
  virtual UiText* AsText() { return nullptr; }
  virtual UiImage* AsImage() { return nullptr; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  UiRect* rect = nullptr;
};

enum class UiImageShape { Rectangle, Ellipse };
enum class UiImageType { Simple, Filled };
enum class UiFillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Origins per method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1; Radial90
// BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2,
// Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.
enum UiFillOrigin : int {
  FillLeft = 0, FillRight = 1,
  FillBottom = 0, FillTop = 1,
  Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3,
};

class UiImage : public UiGraphic {
 public:
  UiImage* AsImage() override { return this; }
  // Drawn tinted by the colour; its rectangle's pixel size is the image's preferred size. Shown
  // when the render module gives its texture a native handle, a plain box otherwise.
  std::shared_ptr<Sprite> SourceSprite;
  UiImageShape Shape = UiImageShape::Rectangle;
  // Rounded corners of a rectangle, canvas units.
  float CornerRadius = 0.f;
  // An ellipse drawn as a ring of this thickness (canvas units); 0 fills it.
  float RingThickness = 0.f;
  UiImageType Type = UiImageType::Simple;
  UiFillMethod FillMethod = UiFillMethod::Horizontal;
  int FillOrigin = 0;
  bool FillClockwise = true;

  // 0..1; writes are clamped, so a bar counted down past zero reads 0.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);

 private:
  float fillAmount = 1.f;
};

// What a fill leaves visible of a rectangle: a smaller box (horizontal, vertical) or a polygon
// (radial: the centre, then the boundary points in sweep order).
struct UiFillGeometry {
  enum class Kind { Empty, Box, Polygon };
  Kind Type = Kind::Empty;
  UiBounds Box;
  std::array<glm::vec2, 10> Points{};
  int PointCount = 0;
  // Radial fills: the sweep's centre, start angle (radians, counter-clockwise from +x) and
  // signed sweep (negative is clockwise).
  glm::vec2 Center{0.f};
  float StartAngle = 0.f;
  float Sweep = 0.f;
  // The bounding box of what is visible.
  UiBounds Bounds() const;
};
UiFillGeometry ComputeFillGeometry(const UiBounds& rect, UiImageType type, UiFillMethod method,
                                   int origin, bool clockwise, float amount);
inline UiFillGeometry ComputeFillGeometry(const UiImage& image, const UiBounds& rect) {
  return ComputeFillGeometry(rect, image.Type, image.FillMethod, image.FillOrigin,
                             image.FillClockwise, image.FillAmount());
}

// One laid-out line of a text: byte range and width in canvas units.
struct UiTextLine {
  std::uint32_t Begin = 0;
  std::uint32_t End = 0;
  float Width = 0.f;
};

class UiText : public UiGraphic {
 public:
  UiText() { RaycastTarget = false; }
  UiText* AsText() override { return this; }

  UiAlignment Alignment = UiAlignment::MiddleCenter;
  // Outline drawn around the glyphs, canvas units (0: none).
  float OutlineWidth = 0.f;
  glm::vec4 OutlineColor{0.f, 0.f, 0.f, 1.f};

  const std::string& Text() const { return text; }
  void SetText(std::string_view value);
  float FontSize() const { return fontSize; }
  void SetFontSize(float size);
  bool Bold() const { return bold; }
  void SetBold(bool value);
  // The typeface (ui_font.h); the localisation picks it per language.
  UiFont Font() const { return font; }
  void SetFont(UiFont value);
  // Wrap words at the rectangle's width; otherwise lines break only at '\n'.
  bool Wrap() const { return wrap; }
  void SetWrap(bool value);

  // Size the text wants (widest line, lines x line height), canvas units.
  glm::vec2 PreferredSize();
  // The lines for a given wrap width (ignored unless Wrap); cached until something changes.
  const std::vector<UiTextLine>& Lines(float wrapWidth);
  float LineHeight() const { return fontSize; }
  // Engine side: moves whenever the measured size can change.
  std::uint64_t Version() const { return version; }

 private:
  void Measure(float wrapWidth);

  std::string text;
  float fontSize = 40.f;
  bool bold = false;
  bool wrap = false;
  UiFont font = UiFont::Default;
  std::uint64_t version = 1;
  std::uint64_t measuredVersion = 0;
  float measuredWrap = -1.f;
  std::vector<UiTextLine> lines;
};

// Glyph advances of the UI fonts (DejaVu Sans, and the universal face once a text uses it, read
// with stb_truetype), so headless layout and drawn text agree. Without DejaVu it estimates from
// the character count; without the universal face, that font measures as DejaVu.
class UiTextMetrics {
 public:
  UiTextMetrics();
  ~UiTextMetrics();
  UiTextMetrics(const UiTextMetrics&) = delete;
  UiTextMetrics& operator=(const UiTextMetrics&) = delete;

  // Reads the font files once; logs a line when they are missing.
  void EnsureLoaded(Log& log);
  // Width of a UTF-8 run at a font size (pixels or canvas units alike).
  float Advance(std::string_view utf8, float size, bool bold, UiFont font = UiFont::Default);
  bool HasFont() const;
  // Where DejaVu's regular and bold faces were found ("" when missing).
  static std::string FindFontFile(bool bold);
  // Where the universal face was found ("" when missing).
  static std::string FindUniversalFontFile();

 private:
  struct Face;
  static std::unique_ptr<Face> ReadFace(const std::string& path);
  void Load();
  const Face* UniversalFace();
  std::unique_ptr<Face> regular;
  std::unique_ptr<Face> boldFace;
  std::unique_ptr<Face> universal;
  bool loaded = false;
  bool universalLoaded = false;
  bool reported = false;
  Log* warnings = nullptr;  // the scene's log, for the one line about a missing face
};
UiTextMetrics& TextMetrics(Scene& scene);

// Decodes one code point from UTF-8 at `i`, advancing it; malformed bytes give U+FFFD.
std::uint32_t DecodeUtf8(std::string_view text, std::size_t& i);

}  // namespace sj
