#include "content/scenes/skin_setup.h"

#include "content/autoplay/skin_event_printer.h"
#include "content/prefabs/skin_setters.h"
#include "game/skins/skin_color_setter_fog_behaviour.h"
#include "game/skins/skin_data.h"
#include "game/skins/skins_manager.h"
#include "game/skins/skins_serialize_manager.h"
#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"

namespace sj {

namespace {

constexpr DataRange<float> LERP_TIME{0.f, 10.f};
constexpr DataRange<int> LEVELS_PER_SKIN{1, 100};
constexpr DataLength SKIN_FILES{0, 64};
constexpr DataLength FILE_NAME{1, 128};

// Reads one data file of the folder into a reader; false (logged) when it cannot be read.
bool ReadFile(const std::filesystem::path& file, DataReader& reader, Log& log) {
  std::string problem;
  const auto bytes = ReadDataFile(file, problem);
  if (!bytes) {
    log.Error(DataFileName(file) + ": " + problem);
    return false;
  }
  if (reader.Parse(*bytes)) return true;
  reader.LogTo(log);
  return false;
}

// Images of skins live in skins/images/ and are named by file.
SkinSpriteLookup ImagesIn(const std::filesystem::path& folder, Log& log) {
  return [folder = folder / "images", &log](const std::string& name) -> std::shared_ptr<Sprite> {
    std::string problem;
    const auto path = ResolveDataPath(folder, name, problem);
    if (!path || !std::filesystem::is_regular_file(*path)) return nullptr;
    auto texture = Texture::Load(path->string(), log);
    if (texture->IsFallback()) return nullptr;
    auto sprite = Sprite::Create(std::move(texture));
    sprite->Name = name;
    return sprite;
  };
}

}  // namespace

SkinAssets LoadSkinAssets(const std::filesystem::path& folder, Log& log) {
  SkinAssets assets;
  DataReader tagsReader(DataFileName(folder / "tags.json"), "no skins");
  if (!ReadFile(folder / "tags.json", tagsReader, log)) return assets;
  auto tags = ReadSkinTags(tagsReader.Root());
  tagsReader.LogTo(log);
  if (!tags) return assets;
  assets.Tags = std::move(*tags);

  DataReader listReader(DataFileName(folder / "skins.json"), "no skins");
  if (!ReadFile(folder / "skins.json", listReader, log)) return assets;
  const DataField list = listReader.Root();
  std::vector<std::string> files;
  if (list.Object()) {
    list.KnownKeys({"lerpTime", "levelsPerSkin", "skins"});
    list["lerpTime"].Keep(assets.LerpTime, LERP_TIME);
    list["levelsPerSkin"].Keep(assets.LevelsPerSkin, LEVELS_PER_SKIN);
    if (list["skins"].List(SKIN_FILES))
      for (const DataField& item : list["skins"].Items())
        if (auto name = item.Text(FILE_NAME)) files.push_back(*name);
  }
  listReader.LogTo(log);

  const SkinSpriteLookup images = ImagesIn(folder, log);
  for (const std::string& name : files) {
    std::string problem;
    const auto path = ResolveDataPath(folder, name, problem);
    if (!path) {
      log.Error(DataFileName(folder / "skins.json") + ": skins: " + name + " " + problem);
      continue;
    }
    DataReader reader(DataFileName(*path), "skin left out");
    if (!ReadFile(*path, reader, log)) continue;
    auto skin = ReadSkinAsset(reader.Root(), assets.Tags, images);
    reader.LogTo(log);
    if (skin) assets.Skins.push_back(std::make_shared<Skin>(std::move(*skin)));
  }
  return assets;
}

SkinsManager& SetUpSkins(Scene& scene, SceneObject& managers) {
  const std::filesystem::path folder = AssetsDirectory() / "skins";
  SkinAssets assets = LoadSkinAssets(folder, scene.GetLog());
  auto& skins = managers.AddComponent<SkinsManager>();
  skins.SetSkinsTagManager(assets.Tags);
  skins.SetLerpTime(assets.LerpTime);
  skins.SetLevelsPerSkin(assets.LevelsPerSkin);
  skins.SkinList() = std::move(assets.Skins);

  auto& serializer = managers.AddComponent<SkinsSerializeManager>();
  serializer.Sprites = ImagesIn(folder, scene.GetLog());
  serializer.TryToSerializeDefaultSkins();
  serializer.TryToLoadCustomSkins();

  managers.AddComponent<SkinEventPrinter>();
  AddEnvironmentSkinSetters(scene);
  return skins;
}

}  // namespace sj
