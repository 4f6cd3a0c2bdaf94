/*
 * Keeps tags in ordered lists, one for all tags and one per kind, and searches them linearly by
 * tag equality. A position in a typed list serves as an index, so the order of adding matters and
 * the not-set tags go in first.
 */
#include "game/skins/skins_tag_manager.h"

#include <algorithm>

namespace sj {

void SkinsTagsContainer::Add(const SkinTag& tag, bool preventDuplicates) {
  if (preventDuplicates && Contains(tag)) return;
  skinTags.push_back(tag);
}

// A result of 0 can also be a real match in the first slot; Contains tells the two apart.
std::size_t SkinsTagsContainer::FindIndex(const SkinTag& tag) const {
  const auto found = std::find(skinTags.begin(), skinTags.end(), tag);
  return found == skinTags.end() ? 0 : static_cast<std::size_t>(found - skinTags.begin());
}

bool SkinsTagsContainer::Contains(const SkinTag& tag) const {
  return std::find(skinTags.begin(), skinTags.end(), tag) != skinTags.end();
}

bool SkinsTagsContainer::Remove(const SkinTag& tag) {
  const auto found = std::find(skinTags.begin(), skinTags.end(), tag);
  if (found == skinTags.end()) return false;
  // Later tags move down one place, so indexes taken before the removal no longer fit.
  skinTags.erase(found);
  return true;
}

SkinsTagManager SkinsTagManager::WithNotSetSlots() {
  SkinsTagManager tags;
  tags.allSkinTagsContainer.Add(SkinTag::NotSet());
  tags.colorSkinTagsContainer.Add(SkinTag::NotSetColor());
  tags.gradientSkinTagsContainer.Add(SkinTag::NotSetGradient());
  tags.spriteSkinTagsContainer.Add(SkinTag::NotSetSprite());
  return tags;
}

void SkinsTagManager::Add(const SkinTag& tag) {
  allSkinTagsContainer.Add(tag);
  switch (tag.Type()) {
    case SkinTagType::Color: colorSkinTagsContainer.Add(tag); break;
    case SkinTagType::Gradient: gradientSkinTagsContainer.Add(tag); break;
    case SkinTagType::Sprite: spriteSkinTagsContainer.Add(tag); break;
    // A tag of undefined kind is listed among all tags only.
    case SkinTagType::Undefined: break;
  }
}

const SkinTag& SkinsTagManager::Find(std::string_view name) const {
  const SkinTag wanted{std::string(name), SkinTagType::Undefined};
  // The result refers into the container, so adding or removing tags can invalidate it.
  for (const SkinTag& tag : allSkinTagsContainer.SkinTags())
    if (tag == wanted) return tag;
  return SkinTag::NotSet();
}

}  // namespace sj
