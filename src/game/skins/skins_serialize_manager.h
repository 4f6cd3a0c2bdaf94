// Keeps skins in the preference store: the custom set (skins edited at run time by the creator
// tools) and the default set (a copy of the factory skins, written once), so edited skins survive
// a restart and one skin or all of them can be reset to the factory look.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/singleton_component.h"
#include "game/skins/skin_data.h"

namespace sj {

class SkinsManager;

// Rules:
// - A set is P + "SkinCount" (absent or 0: empty) and P + "Skin " + N for N below the count,
//   each a skin's stored JSON; P is "" for the custom set and "Default" for the default set.
// - The stored sets are outside data. A set is used whole or not at all: when a skin of it is
//   not valid JSON, has a bad colour, names a tag the registry lacks, or the set holds more or
//   fewer skins than the factory list, the skins on screen stay as they are and one line says
//   why. Tags the registry has but a stored skin lacks take the factory skin's entry.
// - Loaded skins are named "Skin " + N. Loading changes the list, not the active skin: callers
//   change skin afterwards.
class SkinsSerializeManager : public SingletonComponent<SkinsSerializeManager> {
 public:
  static constexpr const char* SKINS_PREFIX_KEY = "Skin";
  static constexpr const char* SKINS_COUNT_KEY = "SkinCount";
  static constexpr const char* DEFAULT_KEY = "Default";

  // How stored image names find their images again; none gives entries without images.
  SkinSpriteLookup Sprites;

  // Stores the manager's list as the custom set.
  void SaveCurrentSkins() { SerializeSkins(false); }
  // List entry `index` becomes the default set's skin `index`; false (nothing changed) when
  // there is no such valid stored skin.
  bool ResetSkin(int index);
  // The list becomes the default set and the custom set is emptied; false (list unchanged,
  // custom set kept) when the default set is empty or damaged.
  bool ResetSkins();

  // At start: copy the factory skins into the default set unless it holds some already, then
  // use the custom set when there is a sound one.
  void TryToSerializeDefaultSkins();
  bool TryToLoadDefaultSkins() { return TryToLoadSkins(true); }
  bool TryToLoadCustomSkins() { return TryToLoadSkins(false); }
  bool TryToLoadSkins(bool isDefault);

  void SerializeSkins(bool isDefault);
  void SaveSkin(int index, const Skin& skin, bool isDefault);
  // The stored skin, named "Skin " + index, or nothing when it is absent or damaged.
  std::optional<Skin> LoadSkin(int index, bool isDefault);
  // Replaces the list by the whole set; false (list unchanged) when any skin is damaged.
  bool LoadSkins(bool isDefault);

  static std::string GetSkinKey(int index, bool isDefault);
  static std::string GetSerializedSkinsCountKey(bool isDefault);
  int GetSerializedSkinsCount(bool isDefault) const;
  void SetSerializedSkinsCount(int count, bool isDefault);
  bool AreSkinsSet(bool isDefault) const { return GetSerializedSkinsCount(isDefault) != 0; }

 private:
  SkinsManager* Skins() const;
  std::optional<std::vector<std::shared_ptr<Skin>>> ReadSet(bool isDefault);
};

}  // namespace sj
