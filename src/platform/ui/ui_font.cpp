#include "platform/ui/ui_font.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/render/overlay.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_graphics.h"

namespace sj {

namespace {
// ImGui 1.86 keeps glyphs as 16-bit code points: the basic plane holds every script we write.
constexpr char32_t kLastBakedCodePoint = 0xFFFF;
}  // namespace

UiFontGlyphs& FontGlyphs(Scene& scene) { return scene.PerScene<UiFontGlyphs>(); }

std::size_t RequestUniversalGlyphs(Scene& scene, std::string_view texts) {
  UiFontGlyphs& glyphs = FontGlyphs(scene);
  std::vector<char32_t>& set = glyphs.Universal;
  const std::size_t before = set.size();
  std::size_t i = 0;
  while (i < texts.size()) {
    const char32_t cp = DecodeUtf8(texts, i);
    // Printable ASCII is always baked; the replacement mark of a bad byte is not worth a glyph.
    if (cp <= 0x7E || cp == 0xFFFD || cp > kLastBakedCodePoint || (cp >= 0x80 && cp < 0xA0)) continue;
    const auto at = std::lower_bound(set.begin(), set.end(), cp);
    if (at == set.end() || *at != cp) set.insert(at, cp);
  }
  const std::size_t added = set.size() - before;
  if (added == 0) return 0;
  ++glyphs.Version;
  // Windowed, the atlas is rebuilt between frames; headless nothing ever runs the hook.
  Overlay(scene).AddImGuiInitHook([&scene] { RefreshUiFonts(scene); });
  return added;
}

}  // namespace sj
