#include "content/scenes/skin_setup.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "game/skins/skin_selector_behaviour.h"
#include "game/skins/skins_manager.h"
#include "game/skins/skins_serialize_manager.h"
#include "content/screens/skin_selector_screen.h"
#include "platform/core/assets_directory.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

TEST(SkinAssetsTest, EveryFactorySkinLoadsWholeAndEachLooksItsOwn) {
  Log log;
  LogCapture capture(log);
  const SkinAssets assets = LoadSkinAssets(AssetsDirectory() / "skins", log);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
  ASSERT_GE(assets.Skins.size(), 8u);
  std::set<std::string> names;
  std::set<std::array<float, 3>> floors;
  const SkinTag floor("Floor", SkinTagType::Color);
  for (const auto& skin : assets.Skins) {
    names.insert(skin->Name);
    const glm::vec4 c = skin->GetColor(floor);
    floors.insert({c.r, c.g, c.b});
    for (const SkinColor& entry : skin->Colors) EXPECT_TRUE(entry.IsSet) << skin->Name << " " << entry.Tag.Name();
  }
  EXPECT_EQ(names.size(), assets.Skins.size());
  EXPECT_EQ(floors.size(), assets.Skins.size());
}

TEST(SkinAssetsTest, ABadSkinFileIsLeftOutNamingTheFileAndTheField) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "springjab_skin_assets_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "tags.json") << R"({"colors": ["Floor", "Rope"], "gradients": ["Sky"]})";
  std::ofstream(dir / "skins.json") << R"({"lerpTime": 0.5, "skins": ["good.json", "bad.json", "typo.json", "../out.json"]})";
  std::ofstream(dir / "good.json") << R"({"name": "Good", "colors": {"Floor": [0.5, 0.5, 0.5]}})";
  std::ofstream(dir / "bad.json") << R"({"name": "Bad", "colors": {"Floor": [2, 0, 0]}})";
  std::ofstream(dir / "typo.json") << R"({"name": "Typo", "colors": {"Flor": [0, 0, 0]}})";
  Log log;
  LogCapture capture(log);
  const SkinAssets assets = LoadSkinAssets(dir, log);
  ASSERT_EQ(assets.Skins.size(), 1u);
  EXPECT_EQ(assets.Skins[0]->Name, "Good");
  EXPECT_EQ(assets.LerpTime, 0.5f);
  // A tag the skin lacks stays unset: its visuals keep their look.
  EXPECT_EQ(assets.Skins[0]->FindColor(SkinTag("Rope", SkinTagType::Color)), nullptr);
  EXPECT_TRUE(capture.Contains("bad.json: colors.Floor[0]"));
  EXPECT_TRUE(capture.Contains("typo.json: colors.Flor"));
  EXPECT_TRUE(capture.Contains("Floor?"));
  EXPECT_TRUE(capture.Contains("out.json"));
  std::filesystem::remove_all(dir);
}

TEST(SkinSelectorTest, ListsSkinsFollowsTheActiveOneAndResets) {
  Scene scene;
  SceneObject& managers = scene.CreateObject("Managers");
  SkinsManager& skins = SetUpSkins(scene, managers);
  SkinSelectorBehaviour& selector = BuildSkinSelectorScreen(scene);
  scene.RunFrame(1.f / 60.f);
  UiDropdown& dropdown = *selector.SkinsDropdown.Get();
  ASSERT_EQ(dropdown.Options().size(), skins.Skins().size());
  EXPECT_EQ(dropdown.Value(), 0);
  selector.OnPreviousSkinClick();
  EXPECT_EQ(dropdown.Value(), static_cast<int>(skins.Skins().size()) - 1);
  selector.OnNextSkinClick();
  EXPECT_EQ(dropdown.Value(), 0);
  dropdown.SetValue(3);
  EXPECT_EQ(skins.ActiveSkin(), skins.Skins()[3]);

  const SkinTag floor("Floor", SkinTagType::Color);
  const glm::vec4 factory = skins.ActiveSkin()->GetColor(floor);
  skins.ActiveSkin()->SetColor(floor, glm::vec4(0.f, 0.f, 0.f, 1.f));
  selector.OnResetCurrentSkinClick();
  EXPECT_EQ(skins.ActiveSkin()->GetColor(floor), factory);
  EXPECT_EQ(dropdown.Options()[3], "Skin 3");  // restored skins are numbered
  selector.OnResetAllSkinsClick();
  EXPECT_EQ(dropdown.Options()[0], "Skin 0");
  EXPECT_EQ(skins.IndexOf(skins.ActiveSkin().get()), 3);
}

}  // namespace
}  // namespace sj
