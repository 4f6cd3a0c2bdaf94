// Small skins for the skins tests: a registry of two colour tags and one gradient tag, and
// skins painted in one colour with a two-colour sky.
#pragma once

#include <memory>
#include <string>

#include "game/skins/skin.h"
#include "game/skins/skins_tag_manager.h"

namespace sj::skin_test {

inline const SkinTag& First() {
  static const SkinTag tag("First", SkinTagType::Color);
  return tag;
}
inline const SkinTag& Second() {
  static const SkinTag tag("Second", SkinTagType::Color);
  return tag;
}
inline const SkinTag& Sky() {
  static const SkinTag tag("Sky", SkinTagType::Gradient);
  return tag;
}

inline SkinsTagManager Tags() {
  SkinsTagManager tags = SkinsTagManager::WithNotSetSlots();
  tags.Add(First());
  tags.Add(Second());
  tags.Add(Sky());
  return tags;
}

inline std::shared_ptr<Skin> Painted(const std::string& name, const glm::vec4& colour) {
  auto skin = std::make_shared<Skin>();
  skin->Initialize(Tags());
  skin->Name = name;
  skin->SetColor(First(), colour);
  skin->SetColor(Second(), colour * 0.5f);
  skin->SetGradient(Sky(), Gradient::TwoColors(colour, glm::vec4(1.f)));
  return skin;
}

}  // namespace sj::skin_test
