// A skin: the colour scheme of the whole game as tagged colours, gradients and images. Visuals
// name a tag and a skin setter applies the skin's value for it; the skins manager blends two
// skins entry by entry. Loaded from assets/skins/ and stored by the skins serialize manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "game/skins/skin_tag.h"
#include "platform/animation/gradient.h"

namespace sj {

struct Sprite;
class SkinsTagManager;

// An entry that is not set stands for a tag the skin lacks: lookups skip it, so a visual of that
// tag keeps the look it has (a skin asset need not name every tag of the registry).
struct SkinColor {
  SkinTag Tag;
  glm::vec4 Color{1.f};
  bool IsSet = true;
  void SetColor(const glm::vec4& value) { Color = value; }
};

struct SkinGradient {
  SkinTag Tag;
  sj::Gradient Gradient;
  bool IsSet = true;
};

struct SkinSprite {
  SkinTag Tag;
  std::shared_ptr<sj::Sprite> Sprite;  // may be none
  bool IsSet = true;
};

// Rules:
// - Skins of one registry hold one entry per tag of each typed container (its not-set slot
//   excepted), in container order; Lerp pairs entries by position and relies on it.
// - Get... of a tag the skin lacks gives a neutral value (transparent black, the default
//   gradient, no image); Find... gives null, which setters take as "leave the visual be".
// - Set... of a tag the skin lacks does nothing.
class Skin {
 public:
  static constexpr float BLEND_KEY_TIMES[6] = {0.f, 2.f / 6.f, 3.f / 6.f, 4.f / 6.f, 5.f / 6.f, 1.f};

  // The name the skin selector shows.
  std::string Name;
  std::vector<SkinColor> Colors;
  std::vector<SkinGradient> Gradients;
  std::vector<SkinSprite> Sprites;

  // White and opaque over its whole length; shared by every skin.
  static const Gradient& DefaultGradient();

  glm::vec4 GetColor(const SkinTag& tag) const;
  void SetColor(const SkinTag& tag, const glm::vec4& color);
  const Gradient& GetGradient(const SkinTag& tag) const;
  void SetGradient(const SkinTag& tag, const Gradient& gradient);
  std::vector<const Gradient*> GetGradients(const SkinTag& tag) const;
  const std::shared_ptr<Sprite>& GetSprite(const SkinTag& tag) const;
  void SetSprite(const SkinTag& tag, std::shared_ptr<Sprite> sprite);
  std::vector<std::shared_ptr<Sprite>> GetSprites(const SkinTag& tag) const;

  // The set entry of the tag, or null.
  const glm::vec4* FindColor(const SkinTag& tag) const;
  const Gradient* FindGradient(const SkinTag& tag) const;
  const SkinSprite* FindSprite(const SkinTag& tag) const;

  // One entry per registry tag: white, the default gradient, no image.
  void Initialize(const SkinsTagManager& tags);
  // The lists rebuilt in registry order: entries of known tags stay, new tags get fresh entries
  // (set when `newEntriesSet`, else left unset), entries of unknown tags are dropped.
  void UpdateSkin(const SkinsTagManager& tags, bool newEntriesSet = true);

  // A new skin between two skins (t clamped to 0..1); see LerpInto.
  static std::unique_ptr<Skin> Lerp(const Skin& left, const Skin& right, float t,
                                    const SkinsTagManager& tags);
  // Writes the blend into `out`, reusing its storage: once `out` has the registry's shape this
  // allocates nothing. `out` starts as Initialize gives it; for each position both skins hold,
  // the colour is left + (right - left) x t and the gradient six colour keys (times 0, 2/6, 3/6,
  // 4/6, 5/6, 1) of the two gradients blended at those times, opaque; an entry only one side
  // sets takes that side's value, one neither sets stays unset. Images are not blended: the
  // blend shows the new skin's images from its first step.
  static void LerpInto(Skin& out, const Skin& left, const Skin& right, float t,
                       const SkinsTagManager& tags);
};

}  // namespace sj
