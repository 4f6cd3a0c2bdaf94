/*
 * Copies the skins manager's list to and from the preference store as numbered texts plus a count,
 * in a custom and a default set. Saving writes the skins, then the count, then flushes. Loading
 * checks the count against the current list, parses and checks skin after skin into a separate
 * vector, and swaps that in only when the whole set has passed. The count alone decides whether a
 * set exists, so emptying a set means storing 0.
 */
#include "game/skins/skins_serialize_manager.h"

#include "game/skins/skins_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"

namespace sj {

namespace {

// The largest set the store may claim; a bigger count is damage, not a set to read.
constexpr int MAX_STORED_SKINS = 256;

const char* SetName(bool isDefault) { return isDefault ? "default" : "custom"; }

// Entries the stored skin lacks come from the factory skin at its place.
void FillFrom(Skin& skin, const Skin* factory, const SkinsTagManager& tags) {
  skin.UpdateSkin(tags, false);
  if (!factory) return;
  // Entries are paired by position, not by tag, so both skins must follow the registry's container
  // order. The double bound copes with a factory skin that has fewer entries.
  for (std::size_t i = 0; i < skin.Colors.size() && i < factory->Colors.size(); ++i)
    if (!skin.Colors[i].IsSet) skin.Colors[i] = factory->Colors[i];
  for (std::size_t i = 0; i < skin.Gradients.size() && i < factory->Gradients.size(); ++i)
    if (!skin.Gradients[i].IsSet) skin.Gradients[i] = factory->Gradients[i];
  for (std::size_t i = 0; i < skin.Sprites.size() && i < factory->Sprites.size(); ++i)
    if (!skin.Sprites[i].IsSet) skin.Sprites[i] = factory->Sprites[i];
}

// True when every tag of the stored skin is one of the registry's.
bool KnowsEveryTag(const Skin& skin, const SkinsTagManager& tags) {
  // The typed containers may hold a not-set tag in slot 0, so a lookup alone could accept an entry
  // without a real tag; the first test refuses it.
  const auto known = [](const auto& entries, const SkinsTagsContainer& container) {
    for (const auto& e : entries)
      if (e.Tag.IsNotSet() || !container.Contains(e.Tag)) return false;
    return true;
  };
  return known(skin.Colors, tags.ColorSkinTagsContainer()) &&
         known(skin.Gradients, tags.GradientSkinTagsContainer()) &&
         known(skin.Sprites, tags.SpriteSkinTagsContainer());
}

}  // namespace

SkinsManager* SkinsSerializeManager::Skins() const { return SkinsManager::Instance(GetScene()); }

std::string SkinsSerializeManager::GetSkinKey(int index, bool isDefault) {
  // Index 2 of the default set gives "DefaultSkin 2".
  return std::string(isDefault ? DEFAULT_KEY : "") + SKINS_PREFIX_KEY + " " + std::to_string(index);
}

std::string SkinsSerializeManager::GetSerializedSkinsCountKey(bool isDefault) {
  return std::string(isDefault ? DEFAULT_KEY : "") + SKINS_COUNT_KEY;
}

int SkinsSerializeManager::GetSerializedSkinsCount(bool isDefault) const {
  return GetScene().Prefs().GetInt(GetSerializedSkinsCountKey(isDefault), 0);
}

void SkinsSerializeManager::SetSerializedSkinsCount(int count, bool isDefault) {
  GetScene().Prefs().SetInt(GetSerializedSkinsCountKey(isDefault), count);
}

void SkinsSerializeManager::SaveSkin(int index, const Skin& skin, bool isDefault) {
  GetScene().Prefs().SetString(GetSkinKey(index, isDefault), StoredSkinText(skin));
}

void SkinsSerializeManager::SerializeSkins(bool isDefault) {
  SkinsManager* skins = Skins();
  if (!skins) return;
  const auto& list = skins->Skins();
  for (std::size_t i = 0; i < list.size(); ++i) SaveSkin(static_cast<int>(i), *list[i], isDefault);
  // Saving a shorter list leaves the texts of the higher indexes in the store; the new count keeps
  // ReadSet from reaching them.
  SetSerializedSkinsCount(static_cast<int>(list.size()), isDefault);
  GetScene().Prefs().Flush();
}

std::optional<Skin> SkinsSerializeManager::LoadSkin(int index, bool isDefault) {
  SkinsManager* skins = Skins();
  if (!skins) return std::nullopt;
  const std::string key = GetSkinKey(index, isDefault);
  const std::string text = GetScene().Prefs().GetString(key);
  std::optional<Skin> skin = ReadStoredSkin(text, "stored skins: " + key, Sprites, GetLog());
  if (!skin) return std::nullopt;
  // Checked before the gaps are filled, so that only tags from the stored text are judged.
  if (!KnowsEveryTag(*skin, skins->SkinsTagManager())) {
    GetLog().Error("stored skins: " + key + ": names a tag the game does not have; stored skins not used");
    return std::nullopt;
  }
  const auto& list = skins->Skins();
  // An index past the end of the list has no skin to borrow from, and FillFrom then leaves the
  // missing entries unset.
  const Skin* factory = index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
  FillFrom(*skin, factory, skins->SkinsTagManager());
  skin->Name = std::string(SKINS_PREFIX_KEY) + " " + std::to_string(index);
  return skin;
}

std::optional<std::vector<std::shared_ptr<Skin>>> SkinsSerializeManager::ReadSet(bool isDefault) {
  SkinsManager* skins = Skins();
  if (!skins) return std::nullopt;
  const int count = GetSerializedSkinsCount(isDefault);
  GetLog().Info("Trying to load " + std::to_string(count) + " skins");
  const int expected = static_cast<int>(skins->Skins().size());
  // The count is outside data and is tested before it drives the loop. It must equal the current
  // list size, so a stored 2 against 3 skins in the game refuses the set before any skin is read.
  if (count < 0 || count > MAX_STORED_SKINS || count != expected) {
    GetLog().Error(std::string("stored skins: the ") + SetName(isDefault) + " set holds " +
                   std::to_string(count) + " skins where the game has " + std::to_string(expected) +
                   "; stored skins not used");
    return std::nullopt;
  }
  std::vector<std::shared_ptr<Skin>> loaded;
  for (int i = 0; i < count; ++i) {
    std::optional<Skin> skin = LoadSkin(i, isDefault);
    // One bad skin drops the whole vector, and the manager's list has not been touched yet.
    if (!skin) return std::nullopt;
    loaded.push_back(std::make_shared<Skin>(std::move(*skin)));
  }
  return loaded;
}

bool SkinsSerializeManager::LoadSkins(bool isDefault) {
  auto loaded = ReadSet(isDefault);
  if (!loaded) return false;
  // ReadSet gives a value only when the manager exists, so the pointer needs no second test. The
  // active skin is a separate shared pointer and still refers to the old object.
  Skins()->SkinList() = std::move(*loaded);
  return true;
}

bool SkinsSerializeManager::TryToLoadSkins(bool isDefault) {
  // An empty set is a normal state at start, so it ends here quietly instead of being logged as a
  // count mismatch.
  if (!AreSkinsSet(isDefault)) return false;
  return LoadSkins(isDefault);
}

void SkinsSerializeManager::TryToSerializeDefaultSkins() {
  // This copies whatever the list holds now, so it has to run before a custom set is loaded;
  // otherwise edited skins could be stored as the default ones.
  if (!AreSkinsSet(true)) SerializeSkins(true);
}

bool SkinsSerializeManager::ResetSkin(int index) {
  SkinsManager* skins = Skins();
  if (!skins || index < 0 || index >= static_cast<int>(skins->Skins().size())) return false;
  std::optional<Skin> skin = LoadSkin(index, true);
  if (!skin) return false;
  // The entry gets a new object rather than new contents, so holders of the old pointer keep the
  // old look until they fetch the skin again. The stored custom set is not changed.
  skins->SkinList()[static_cast<std::size_t>(index)] = std::make_shared<Skin>(std::move(*skin));
  return true;
}

bool SkinsSerializeManager::ResetSkins() {
  if (!AreSkinsSet(true)) {
    GetLog().Error("stored skins: the default set is empty; skins not reset");
    return false;
  }
  if (!LoadSkins(true)) return false;
  // Emptied only after the default set has loaded, so a failed reset keeps the player's custom
  // skins.
  SetSerializedSkinsCount(0, false);
  GetScene().Prefs().Flush();
  return true;
}

}  // namespace sj
