/*
 * Reads the tag registry, skin assets and stored skins from parsed data, and writes skins back to
 * their stored form. The registry comes first: ReadSkinAsset checks each key against it and shapes
 * the skin by it. Stored skins carry their own tags and are read without a registry, so they need
 * UpdateSkin before they can be paired with others by position. The readers go on past a bad item
 * so that one pass covers the rest, yet a single failure refuses the whole result.
 */
#include "game/skins/skin_data.h"

#include <array>

#include "platform/core/data_reader.h"
#include "platform/core/data_value.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace sj {

namespace {

constexpr DataLength TAG_COUNT{0, 256};
constexpr DataLength NAME_LENGTH{1, 64};
constexpr DataLength SKIN_NAME_LENGTH{0, 64};
constexpr DataLength ENTRY_COUNT{0, 256};
constexpr DataRange<float> CHANNEL{0.f, 1.f};
// Read as 64 bits and checked against the 32-bit range, so ReadStoredTag can narrow an id without
// changing it.
constexpr DataRange<std::int64_t> TAG_ID{INT32_MIN, INT32_MAX};
constexpr DataRange<int> TAG_TYPE{0, 3};

// Adds tags in the order of the list, and skins later take their entry order from the registry.
// Accepted tags stay in `tags` even when a later item fails; ReadSkinTags then discards the whole
// manager.
bool ReadTagList(const DataField& list, SkinTagType type, SkinsTagManager& tags) {
  // An absent list is valid and adds nothing.
  if (!list.Present()) return true;
  if (!list.List(TAG_COUNT)) return false;
  bool good = true;
  for (const DataField& item : list.Items()) {
    const auto name = item.Text(NAME_LENGTH);
    if (!name) {
      good = false;
      continue;
    }
    const SkinTag tag(*name, type);
    // A name that yields the not-set tag is refused as well, since that slot is already taken.
    if (tag.IsNotSet() || tags.AllSkinTagsContainer().Contains(tag)) {
      item.Error("a tag of this name is there already");
      good = false;
      continue;
    }
    tags.Add(tag);
  }
  return good;
}

// Takes three or four numbers from 0 to 1; a missing fourth means opaque, so [1, 0.5, 0] becomes
// (1, 0.5, 0, 1).
std::optional<glm::vec4> ReadColourList(const DataField& field) {
  if (!field.List({3, 4})) return std::nullopt;
  const auto r = field[0].Number(CHANNEL);
  const auto g = field[1].Number(CHANNEL);
  const auto b = field[2].Number(CHANNEL);
  const auto a = field[3].Present() ? field[3].Number(CHANNEL) : std::optional(1.f);
  if (!r || !g || !b || !a) return std::nullopt;
  return glm::vec4(*r, *g, *b, *a);
}

// The names of a typed container, for the unknown-key check.
std::vector<std::string_view> Names(const SkinsTagsContainer& container) {
  // The views own no text, so the container's tags must stay in place while the list is in use.
  std::vector<std::string_view> names;
  for (std::size_t i = 1; i < container.SkinTags().size(); ++i)
    names.push_back(container.SkinTags()[i].Name());
  return names;
}

// Walks an object of tag -> value; each member must name a tag of `container`.
template <class Read>
bool ReadTagged(const DataField& field, const SkinsTagsContainer& container, Read read) {
  // A skin may leave out a whole section; its entries then stay unset.
  if (!field.Present()) return true;
  if (!field.Object()) return false;
  const std::vector<std::string_view> known = Names(container);
  bool good = true;
  for (const DataField& member : field.Members()) {
    const bool isKnown = std::find(known.begin(), known.end(), member.Key()) != known.end();
    if (!isKnown) {
      // The closest known name is offered only when there is one, so a slight misspelling gets a
      // hint and an unrelated key does not.
      const std::string_view close = ClosestName(member.Key(), known);
      member.Error(close.empty() ? "not a tag of tags.json"
                                 : "not a tag of tags.json (did you mean " + std::string(close) + "?)");
      good = false;
      continue;
    }
    // `read` stands before `&& good` so that it still runs after an earlier failure. The tag is
    // built as Undefined, so finding its entry relies on it comparing equal to the registry's
    // typed tag of the same name.
    good = read(SkinTag(member.Key(), SkinTagType::Undefined), member) && good;
  }
  return good;
}

// Ignores IsSet, unlike the lookups of Skin, because ReadSkinAsset has to find entries it has just
// switched off.
template <class Entry>
Entry* EntryOf(std::vector<Entry>& entries, const SkinTag& tag) {
  for (Entry& e : entries)
    if (e.Tag == tag) return &e;
  return nullptr;
}

}  // namespace

std::optional<SkinsTagManager> ReadSkinTags(const DataField& root) {
  if (!root.Object()) return std::nullopt;
  root.KnownKeys({"colors", "gradients", "sprites"}, UnknownKeys::Refuse);
  // The typed containers need their not-set slot at index 0, which loops over the tags skip by
  // starting at 1.
  SkinsTagManager tags = SkinsTagManager::WithNotSetSlots();
  bool good = ReadTagList(root["colors"], SkinTagType::Color, tags);
  // Each list is read before `&& good` is tested, so a fault in the colours does not hide one in
  // the gradients.
  good = ReadTagList(root["gradients"], SkinTagType::Gradient, tags) && good;
  good = ReadTagList(root["sprites"], SkinTagType::Sprite, tags) && good;
  if (!good) return std::nullopt;
  return tags;
}

std::optional<Skin> ReadSkinAsset(const DataField& root, const SkinsTagManager& tags,
                                  const SkinSpriteLookup& sprites) {
  if (!root.Object()) return std::nullopt;
  root.KnownKeys({"name", "colors", "gradients", "sprites"}, UnknownKeys::Refuse);
  Skin skin;
  skin.Initialize(tags);
  // Initialize marks every entry as set, so all are switched off here and only the tags the asset
  // names are switched on again. With ten colour tags and three named, the skin has ten entries,
  // three of them set.
  for (auto& e : skin.Colors) e.IsSet = false;
  for (auto& e : skin.Gradients) e.IsSet = false;
  for (auto& e : skin.Sprites) e.IsSet = false;
  const auto name = root["name"].Text(SKIN_NAME_LENGTH);
  bool good = name.has_value();
  if (name) skin.Name = *name;
  good = ReadTagged(root["colors"], tags.ColorSkinTagsContainer(), [&](const SkinTag& tag, const DataField& f) {
    const auto colour = ReadColourList(f);
    if (!colour) return false;
    // The result is used without a null test: ReadTagged passes on known tags only, and Initialize
    // made an entry for each of them.
    SkinColor& entry = *EntryOf(skin.Colors, tag);
    entry.Color = *colour;
    entry.IsSet = true;
    return true;
  }) && good;
  good = ReadTagged(root["gradients"], tags.GradientSkinTagsContainer(), [&](const SkinTag& tag, const DataField& f) {
    auto gradient = ReadGradient(f);
    if (!gradient) return false;
    SkinGradient& entry = *EntryOf(skin.Gradients, tag);
    entry.Gradient = std::move(*gradient);
    entry.IsSet = true;
    return true;
  }) && good;
  good = ReadTagged(root["sprites"], tags.SpriteSkinTagsContainer(), [&](const SkinTag& tag, const DataField& f) {
    const auto image = f.Text(NAME_LENGTH);
    if (!image) return false;
    // An empty lookup finds no image, so any sprite entry then fails the asset.
    std::shared_ptr<Sprite> sprite = sprites ? sprites(*image) : nullptr;
    if (!sprite) {
      f.Error("no image of this name in skins/images/");
      return false;
    }
    SkinSprite& entry = *EntryOf(skin.Sprites, tag);
    entry.Sprite = std::move(sprite);
    entry.IsSet = true;
    return true;
  }) && good;
  if (!good) return std::nullopt;
  return skin;
}

namespace {

DataValue Number(float value) { return DataValue::Number(static_cast<double>(value)); }

DataValue TagToData(const SkinTag& tag) {
  DataValue out = DataValue::Object();
  out.Set("name", DataValue::Text(tag.Name()));
  out.Set("id", DataValue::Integer(tag.Id()));
  out.Set("skinTagType", DataValue::Integer(static_cast<int>(tag.Type())));
  return out;
}

template <class Entry, class Value>
DataValue EntriesToData(const std::vector<Entry>& entries, const char* key, Value value) {
  DataValue list = DataValue::List();
  for (const Entry& e : entries) {
    // Unset entries are not written, so a stored list can be shorter than the registry; UpdateSkin
    // adds the missing tags back.
    if (!e.IsSet) continue;
    DataValue item = DataValue::Object();
    item.Set("SkinTag", TagToData(e.Tag));
    item.Set(key, value(e));
    list.Append(std::move(item));
  }
  return list;
}

// Needs all three parts and rebuilds the tag from the stored id and type as they are, without
// consulting the registry.
std::optional<SkinTag> ReadStoredTag(const DataField& field) {
  if (!field.Object()) return std::nullopt;
  field.KnownKeys({"name", "id", "skinTagType"}, UnknownKeys::Refuse);
  const auto name = field["name"].Text({0, 64});
  const auto id = field["id"].Number(TAG_ID);
  const auto type = field["skinTagType"].Number(TAG_TYPE);
  if (!name || !id || !type) return std::nullopt;
  return SkinTag::FromStored(*name, static_cast<std::int32_t>(*id), static_cast<SkinTagType>(*type));
}

// Reads a stored list of entries; each item is {"SkinTag": ..., key: value}.
template <class Entry, class Read>
bool ReadStoredEntries(const DataField& list, const char* key, std::vector<Entry>& out, Read read) {
  if (!list.List(ENTRY_COUNT)) return false;
  bool good = true;
  for (const DataField& item : list.Items()) {
    if (!item.Object()) {
      good = false;
      continue;
    }
    item.KnownKeys({"SkinTag", key}, UnknownKeys::Refuse);
    auto tag = ReadStoredTag(item["SkinTag"]);
    // A new entry starts with IsSet true, which fits the stored form, as only set entries are
    // written.
    Entry entry;
    // A bad tag ends the item before its value is read. Nothing is appended unless both parts are
    // good, so `out` holds no half-read entries.
    if (!tag || !read(item[key], entry)) {
      good = false;
      continue;
    }
    entry.Tag = std::move(*tag);
    out.push_back(std::move(entry));
  }
  return good;
}

}  // namespace

// The skin's Name is not part of this form, so a skin read back from it has an empty name.
DataValue StoredSkinToData(const Skin& skin) {
  DataValue out = DataValue::Object();
  out.Set("Colors", EntriesToData(skin.Colors, "Color", [](const SkinColor& e) {
    DataValue c = DataValue::Object();
    c.Set("r", Number(e.Color.r));
    c.Set("g", Number(e.Color.g));
    c.Set("b", Number(e.Color.b));
    c.Set("a", Number(e.Color.a));
    return c;
  }));
  out.Set("Gradients", EntriesToData(skin.Gradients, "Gradient",
                                     [](const SkinGradient& e) { return GradientToData(e.Gradient); }));
  out.Set("Sprites", EntriesToData(skin.Sprites, "Sprite", [](const SkinSprite& e) {
    // A set entry without an image is still written, with an empty value, so it stays distinct
    // from an unset one, which is left out.
    if (!e.Sprite) return DataValue();
    DataValue s = DataValue::Object();
    // Only the image's name is kept; reading resolves it again through the sprite lookup.
    s.Set("name", DataValue::Text(e.Sprite->Name));
    return s;
  }));
  return out;
}

std::string StoredSkinText(const Skin& skin) { return WriteDataText(StoredSkinToData(skin)); }

std::optional<Skin> ReadStoredSkin(std::string_view text, const std::string& source,
                                   const SkinSpriteLookup& sprites, Log& log) {
  DataReader reader(source, "stored skins not used");
  // Without a parsed tree there is nothing to walk, so the messages are logged and reading ends
  // here.
  if (!reader.Parse(text)) {
    reader.LogTo(log);
    return std::nullopt;
  }
  const DataField root = reader.Root();
  Skin skin;
  bool good = root.Object();
  if (good) {
    root.KnownKeys({"Colors", "Gradients", "Sprites"}, UnknownKeys::Refuse);
    // No `&& good` is needed on this first list, as `good` is known to be true inside this branch.
    good = ReadStoredEntries(root["Colors"], "Color", skin.Colors, [](const DataField& f, SkinColor& e) {
      if (!f.Object()) return false;
      f.KnownKeys({"r", "g", "b", "a"}, UnknownKeys::Refuse);
      const auto r = f["r"].Number(CHANNEL), g = f["g"].Number(CHANNEL), b = f["b"].Number(CHANNEL),
                 a = f["a"].Number(CHANNEL);
      if (!r || !g || !b || !a) return false;
      e.Color = {*r, *g, *b, *a};
      return true;
    });
    good = ReadStoredEntries(root["Gradients"], "Gradient", skin.Gradients,
                             [](const DataField& f, SkinGradient& e) {
                               auto gradient = ReadGradient(f);
                               if (gradient) e.Gradient = std::move(*gradient);
                               return gradient.has_value();
                             }) && good;
    good = ReadStoredEntries(root["Sprites"], "Sprite", skin.Sprites, [&](const DataField& f, SkinSprite& e) {
      // Null stands for an entry that has no image: it is accepted and stays set.
      if (f.Value() && f.Value()->IsNull()) return true;
      if (!f.Object()) return false;
      f.KnownKeys({"name"}, UnknownKeys::Refuse);
      const auto name = f["name"].Text({0, 64});
      if (!name) return false;
      e.Sprite = sprites ? sprites(*name) : nullptr;
      // An unknown image is only a warning here, whereas ReadSkinAsset refuses it, so a stored
      // skin still loads after an image is gone.
      if (!e.Sprite) f.Warning("no image of this name; the entry shows none");
      return true;
    }) && good;
  }
  // The results of the KnownKeys calls are not taken into `good`, so errors held only by the
  // reader are picked up through Failed().
  good = good && !reader.Failed();
  // Logged before the result is decided, so warnings appear for an accepted skin too.
  reader.LogTo(log);
  if (!good) return std::nullopt;
  return skin;
}

}  // namespace sj
