/*
 * Builds tags and the ids they are compared by. A name is turned from UTF-8 into UTF-16 units, and
 * these are hashed into a signed 32-bit id. Ids are stored with skins, so a change to the decoding
 * or the hash would stop stored tags from matching those built from names.
 */
#include "game/skins/skin_tag.h"

#include <vector>

namespace sj {

namespace {

// UTF-8 text to UTF-16 code units (a bad byte stands for itself), as the hash walks them.
std::vector<std::uint16_t> CodeUnits(std::string_view text) {
  std::vector<std::uint16_t> units;
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // Keeps only the payload bits of the lead byte. For 0xC3 0xA9, extra is 1 and the mask 0x1F
    // leaves 3; the next byte adds 0x29, giving (3 << 6) | 0x29 = 0xE9.
    std::uint32_t code = lead & (extra == 0 ? 0x7Fu : 0x7Fu >> (extra + 1));
    // A sequence cut off by the end of the text is bad, and so is a continuation byte with no lead
    // before it.
    bool good = i + extra < text.size() && (extra > 0 || lead < 0x80);
    for (std::size_t k = 1; good && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      good = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!good) code = lead;
    // After a bad sequence only one byte is skipped, so the bytes behind it are decoded afresh.
    i += good ? extra + 1 : 1;
    if (code < 0x10000) {
      units.push_back(static_cast<std::uint16_t>(code));
      continue;
    }
    // Codes past 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which splits into 0xD83D
    // and 0xDE00.
    code -= 0x10000;
    units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
    units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
  }
  return units;
}

}  // namespace

// Hashes the member, since the argument has been moved from; this relies on name being declared
// before id.
SkinTag::SkinTag(std::string tagName, SkinTagType type)
    : name(std::move(tagName)), id(Hash(name)), skinTagType(type) {}

SkinTag SkinTag::FromStored(std::string name, std::int32_t id, SkinTagType type) {
  SkinTag tag(std::move(name), type);
  tag.id = id;
  return tag;
}

std::int32_t SkinTag::Hash(std::string_view text) {
  const std::vector<std::uint16_t> units = CodeUnits(text);
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  // Even units feed h1 and odd ones h2, and a zero unit ends the text. For "A" h1 becomes (5381 *
  // 33) ^ 65 = 177636 while h2 stays 5381. The arithmetic is unsigned so that overflow wraps.
  for (std::size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string SkinTag::DisplayName() const {
  std::string out;
  out.reserve(name.size() + 4);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Each capital after the first character gets a space unless one is there already, so a run of
    // capitals is split too: "UIText" gives "U I Text".
    if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] != ' ') out.push_back(' ');
    out.push_back(c);
  }
  return out;
}

// Each tag is built at the first call of its function, so it is ready even when another static
// object asks for it during start-up.
#define SJ_SKIN_TAG(Function, TagName, TagType)               \
  const SkinTag& SkinTag::Function() {                        \
    static const SkinTag tag(TagName, SkinTagType::TagType);  \
    return tag;                                               \
  }

SJ_SKIN_TAG(NotSet, NOT_SET_SKIN_TAG_NAME, Undefined)
SJ_SKIN_TAG(NotSetColor, NOT_SET_SKIN_TAG_NAME, Color)
SJ_SKIN_TAG(NotSetGradient, NOT_SET_SKIN_TAG_NAME, Gradient)
SJ_SKIN_TAG(NotSetSprite, NOT_SET_SKIN_TAG_NAME, Sprite)
SJ_SKIN_TAG(Button, "Button", Undefined)
SJ_SKIN_TAG(ButtonText, "ButtonText", Undefined)
SJ_SKIN_TAG(SliderBackground, "SliderBackground", Undefined)
SJ_SKIN_TAG(SliderFill, "SliderFill", Undefined)
SJ_SKIN_TAG(Text, "Text", Undefined)
SJ_SKIN_TAG(Floor, "Floor", Undefined)
SJ_SKIN_TAG(FloorEmission, "FloorEmission", Undefined)
SJ_SKIN_TAG(Environment, "Environment", Undefined)
SJ_SKIN_TAG(EnvironmentEmission, "EnvironmentEmission", Undefined)
SJ_SKIN_TAG(Player, "Player", Undefined)
SJ_SKIN_TAG(PlayerEmission, "PlayerEmission", Undefined)
SJ_SKIN_TAG(Enemy, "Enemy", Undefined)
SJ_SKIN_TAG(EnemyEmission, "EnemyEmission", Undefined)
SJ_SKIN_TAG(Glass, "Glass", Undefined)
SJ_SKIN_TAG(GlassEmission, "GlassEmission", Undefined)
SJ_SKIN_TAG(Water, "Water", Undefined)
SJ_SKIN_TAG(GradientBackground, "GradientBackground", Undefined)

#undef SJ_SKIN_TAG

}  // namespace sj
