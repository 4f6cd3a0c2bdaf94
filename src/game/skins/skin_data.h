// Skins as data: the designer's skin files and tag registry under assets/skins/ (read only), and
// the stored form the skins serialize manager keeps in the preference store (written and read).
// Loaders are functions from parsed data to a result; every fault is a line naming the field.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/skins/skin.h"
#include "game/skins/skins_tag_manager.h"

namespace sj {

class DataField;
class DataValue;
class Log;

// Finds an image by the name a skin gives it; null when there is none of that name.
using SkinSpriteLookup = std::function<std::shared_ptr<Sprite>(const std::string& name)>;

// assets/skins/tags.json: {"colors": [names], "gradients": [names], "sprites": [names]}. The
// not-set slots come first by themselves. Nothing when a list or a name is bad.
std::optional<SkinsTagManager> ReadSkinTags(const DataField& root);

// A skin file: {"name": text, "colors": {tag: [r, g, b] or [r, g, b, a]}, "gradients": {tag:
// gradient}, "sprites": {tag: image name}}. Entries are in registry order; a registry tag the
// file leaves out stays unset (its visuals keep their look). Nothing when any field is bad (an
// unknown tag, a channel outside 0..1, an unknown image): the skin is left out whole.
std::optional<Skin> ReadSkinAsset(const DataField& root, const SkinsTagManager& tags,
                                  const SkinSpriteLookup& sprites);

// The stored form: {"Colors": [{"SkinTag": {"name", "id", "skinTagType"}, "Color": {"r", "g",
// "b", "a"}}], "Gradients": [{"SkinTag", "Gradient"}], "Sprites": [{"SkinTag", "Sprite":
// {"name"} or null}]}. Unset entries are not written.
DataValue StoredSkinToData(const Skin& skin);
std::string StoredSkinText(const Skin& skin);
// Reads a stored skin; tags keep their stored ids. Nothing (with the reasons logged, naming
// `source`) when the text is not a whole, valid skin.
std::optional<Skin> ReadStoredSkin(std::string_view text, const std::string& source,
                                   const SkinSpriteLookup& sprites, Log& log);

}  // namespace sj
