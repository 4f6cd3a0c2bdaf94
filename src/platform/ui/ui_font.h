// The typefaces canvas texts are drawn and measured with. The default is DejaVu Sans; the
// universal face (WenQuanYi Micro Hei) also writes Cyrillic, kana, CJK ideographs and Hangul.
// Its glyphs are baked only for the texts the game asks for (a language table), so the atlas
// stays small; a missing universal file falls back to DejaVu with one log line.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sj {

class Scene;

enum class UiFont : std::uint8_t { Default, Universal };

// The code points the universal face bakes beyond printable ASCII, sorted and unique.
struct UiFontGlyphs {
  std::vector<char32_t> Universal;
  // Moves whenever the set changes; the windowed UI rebuilds its atlas before the next frame.
  std::uint64_t Version = 0;
};

UiFontGlyphs& FontGlyphs(Scene& scene);

// Makes the universal face able to draw every character of `texts` (UTF-8); in a window the
// font atlas is rebuilt before the next frame when that adds a glyph. Returns the glyphs added.
std::size_t RequestUniversalGlyphs(Scene& scene, std::string_view texts);

}  // namespace sj
