// SkinTag: the name of one entry of a skin (a colour, a gradient or an image) as visuals ask for
// it. Setters name a tag; the skin answers the tag's value. Tags are small values compared by an
// id hashed from the name, so a tag stored with a skin keeps matching after a restart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sj {

enum class SkinTagType : std::int32_t { Undefined = 0, Color = 1, Gradient = 2, Sprite = 3 };

// Rules:
// - Two tags are equal exactly when their ids are; name and type take no part, so the four
//   not-set tags are all equal to one another.
// - Constructing from a name computes the id; a tag read back from storage keeps its stored id
//   (FromStored), even when its name would hash to another one.
class SkinTag {
 public:
  static constexpr const char* NOT_SET_SKIN_TAG_NAME = "NotSet";

  SkinTag() : SkinTag(NOT_SET_SKIN_TAG_NAME, SkinTagType::Undefined) {}
  SkinTag(std::string name, SkinTagType type);
  static SkinTag FromStored(std::string name, std::int32_t id, SkinTagType type);

  const std::string& Name() const { return name; }
  std::int32_t Id() const { return id; }
  SkinTagType Type() const { return skinTagType; }

  bool operator==(const SkinTag& other) const { return id == other.id; }
  // The name as a person reads it: "FloorEmission" shows as "Floor Emission".
  std::string DisplayName() const;

  // The hash of a name's UTF-16 code units, two at a time (the id of every tag).
  static std::int32_t Hash(std::string_view name);

  // The predefined tags.
  static const SkinTag& NotSet();
  static const SkinTag& NotSetColor();
  static const SkinTag& NotSetGradient();
  static const SkinTag& NotSetSprite();
  static const SkinTag& Button();
  static const SkinTag& ButtonText();
  static const SkinTag& SliderBackground();
  static const SkinTag& SliderFill();
  static const SkinTag& Text();
  static const SkinTag& Floor();
  static const SkinTag& FloorEmission();
  static const SkinTag& Environment();
  static const SkinTag& EnvironmentEmission();
  static const SkinTag& Player();
  static const SkinTag& PlayerEmission();
  static const SkinTag& Enemy();
  static const SkinTag& EnemyEmission();
  static const SkinTag& Glass();
  static const SkinTag& GlassEmission();
  static const SkinTag& Water();
  static const SkinTag& GradientBackground();

  // Whether this is a not-set tag (any tag named "NotSet"): setters then leave their target be.
  bool IsNotSet() const { return *this == NotSet(); }

 private:
  std::string name;
  std::int32_t id = 0;
  SkinTagType skinTagType = SkinTagType::Undefined;
};

}  // namespace sj
