// The registry of every skin tag of the game: one container of all tags and one per kind of
// entry (colours, gradients, images). Skins hold one entry per tag of each typed container, in
// container order, so two skins blend entry by entry. Filled from data (assets/skins/tags.json).
#pragma once

#include <cstddef>
#include <vector>

#include "game/skins/skin_tag.h"

namespace sj {

class SkinsTagsContainer {
 public:
  static constexpr std::size_t DEFAULT_SKIN_TAGS_CAPACITY = 32;

  SkinsTagsContainer() { skinTags.reserve(DEFAULT_SKIN_TAGS_CAPACITY); }

  const std::vector<SkinTag>& SkinTags() const { return skinTags; }
  // Appends the tag; with `preventDuplicates`, nothing when an equal tag is present.
  void Add(const SkinTag& tag, bool preventDuplicates = true);
  // The index of the first equal tag, or 0 (the not-set slot) when there is none.
  std::size_t FindIndex(const SkinTag& tag) const;
  bool Contains(const SkinTag& tag) const;
  // True when an equal tag was removed.
  bool Remove(const SkinTag& tag);
  void Clear() { skinTags.clear(); }

 private:
  std::vector<SkinTag> skinTags;
};

// Rules: entry 0 of each typed container is the not-set tag of its kind; skins get no entry for
// it. WithNotSetSlots gives a registry holding just those slots.
class SkinsTagManager {
 public:
  static SkinsTagManager WithNotSetSlots();

  const SkinsTagsContainer& AllSkinTagsContainer() const { return allSkinTagsContainer; }
  const SkinsTagsContainer& ColorSkinTagsContainer() const { return colorSkinTagsContainer; }
  const SkinsTagsContainer& GradientSkinTagsContainer() const { return gradientSkinTagsContainer; }
  const SkinsTagsContainer& SpriteSkinTagsContainer() const { return spriteSkinTagsContainer; }
  SkinsTagsContainer& AllSkinTagsContainer() { return allSkinTagsContainer; }
  SkinsTagsContainer& ColorSkinTagsContainer() { return colorSkinTagsContainer; }
  SkinsTagsContainer& GradientSkinTagsContainer() { return gradientSkinTagsContainer; }
  SkinsTagsContainer& SpriteSkinTagsContainer() { return spriteSkinTagsContainer; }

  // Adds a tag to its typed container and to the container of all tags.
  void Add(const SkinTag& tag);
  // The tag of this name among all tags, or the not-set tag.
  const SkinTag& Find(std::string_view name) const;

 private:
  SkinsTagsContainer allSkinTagsContainer;
  SkinsTagsContainer colorSkinTagsContainer;
  SkinsTagsContainer gradientSkinTagsContainer;
  SkinsTagsContainer spriteSkinTagsContainer;
};

}  // namespace sj
