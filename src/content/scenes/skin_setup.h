// The game's skins: the factory skins and tag registry read from assets/skins/, the skins
// managers that hold them (with the custom and default sets of the preference store), the
// setters on the sky, fog and sun, and the plain lines headless runs print about skins.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "game/skins/skin.h"
#include "game/skins/skins_tag_manager.h"

namespace sj {

class Log;
class Scene;
class SceneObject;
class SkinsManager;

struct SkinAssets {
  SkinsTagManager Tags = SkinsTagManager::WithNotSetSlots();
  std::vector<std::shared_ptr<Skin>> Skins;
  float LerpTime = 1.f;
  int LevelsPerSkin = 1;
};

// Reads tags.json, skins.json and the skin files it lists from `folder`. A bad skin file is left
// out with a line naming the file and the field; a bad tags.json or skins.json leaves no skins.
SkinAssets LoadSkinAssets(const std::filesystem::path& folder, Log& log);

// Puts the skins manager and the serialize manager on `managers` with the factory skins of
// assets/skins/ (stored once as the default set; a sound custom set replaces them), the sky, fog
// and sun setters, and the printer of skin lines. Returns the manager.
SkinsManager& SetUpSkins(Scene& scene, SceneObject& managers);

}  // namespace sj
