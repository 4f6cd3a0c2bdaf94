// The level builder makes one floor body per floor piece on the "Floor" layer, ropes and walls
// on "Environment", nothing on a drop-off edge, and its markers where the template puts them
// under the level's root; the enemy kinds become boxer templates in their own colours.
#include "content/levels/level_geometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtc/epsilon.hpp>

#include "content/levels/enemy_kind_templates.h"
#include "content/levels/level_check.h"
#include "content/levels/level_spawn_info.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

class LevelGeometryTest : public ::testing::Test {
 protected:
  LevelGeometryTest() {
    scene.GetLog().SetStderr(false);
    root.GetTransform().SetPosition(kRootAt);
  }
  static constexpr glm::vec3 kRootAt{10.f, 0.f, 20.f};  // a level placed further along the chain

  std::vector<SceneObject*> OnLayer(const char* layer) {
    std::vector<SceneObject*> found;
    const int wanted = scene.Layers().NameToLayer(layer);
    for (BoxCollider* collider : root.GetComponentsInChildren<BoxCollider>(true))
      if (collider->Object().Layer() == wanted && !collider->IsTrigger())
        found.push_back(&collider->Object());
    return found;
  }

  Scene scene;
  SceneObject& root = scene.CreateObject("Level");
};

TEST_F(LevelGeometryTest, TwoPartTemplateMakesItsBodiesAndMarkers) {
  LevelTemplateData level;
  LevelPartData first;
  first.Floors.push_back({.Position = {0.f, 0.f, 0.f}, .Size = {6.f, 1.f, 6.f}});
  first.Floors.push_back({.Position = {0.f, 1.f, 5.f}, .Size = {2.f, 0.4f, 4.f}, .Rotation = {-20.f, 0.f, 0.f}});
  first.Ropes.push_back({.From = {-3.f, -3.f}, .To = {3.f, -3.f}, .Ropes = 2});
  first.DropOffs.push_back({.From = {-3.f, 3.f}, .To = {3.f, 3.f}});
  first.Beginning = glm::vec3(0.f, 0.f, -3.f);
  first.Player = {{0.f, 0.f, -2.f}, 0.f};
  first.Enemies.push_back({{{1.f, 0.f, 2.f}, 180.f}, EnemyTier::Hard, {}});
  first.Checkpoints.push_back({.Position = {0.f, 0.f, 2.5f}});
  LevelPartData second;
  second.Floors.push_back({.Position = {0.f, 2.f, 12.f}, .Size = {8.f, 1.f, 8.f}});
  second.Walls.push_back({.Position = {4.f, 2.f, 12.f}, .Size = {0.5f, 1.5f, 8.f}});
  second.Ending = glm::vec3(0.f, 2.f, 16.f);
  second.Player = {{0.f, 2.f, 9.f}, 0.f};
  second.Enemies.push_back({{{0.f, 2.f, 14.f}, 180.f}, std::nullopt, "Titan"});
  second.Pushables.push_back({.Position = {2.f, 2.f, 10.f}});
  level.Parts = {first, second};

  const LevelGeometry built = BuildLevelGeometry(scene, level, root);

  EXPECT_EQ(OnLayer("Floor").size(), 3u);
  // Two posts and two ropes on the roped edge and one wall; nothing on the drop-off. The
  // pushable rests on its own layer until it is punched.
  EXPECT_EQ(OnLayer("Environment").size(), 5u);
  EXPECT_EQ(OnLayer("Pushable").size(), 1u);
  ASSERT_EQ(built.Parts.size(), 2u);
  EXPECT_EQ(built.Parts[0].Root->Name(), "Part 1");
  EXPECT_EQ(built.Parts[0].Floors.size(), 2u);
  EXPECT_TRUE(built.Parts[0].DropOffs[0]->GetComponentsInChildren<Collider>(true).empty());

  ASSERT_TRUE(built.Beginning && built.Ending);
  EXPECT_TRUE(Near(built.Beginning->GetTransform().Position(), kRootAt + glm::vec3(0.f, 0.f, -3.f)));
  EXPECT_TRUE(Near(built.Ending->GetTransform().Position(), kRootAt + glm::vec3(0.f, 2.f, 16.f)));
  EXPECT_EQ(built.Parts[1].PlayerSpawn->Name(), "Player Spawn");
  EXPECT_TRUE(Near(built.Parts[1].PlayerSpawn->GetTransform().Position(), kRootAt + glm::vec3(0.f, 2.f, 9.f)));

  ASSERT_EQ(built.Parts[0].EnemySpawns.size(), 1u);
  const LevelSpawnInfo& hard = *built.Parts[0].EnemySpawns[0];
  EXPECT_EQ(hard.Object().Name(), "Enemy Spawn 1");
  EXPECT_EQ(hard.Tier, EnemyTier::Hard);
  EXPECT_TRUE(Near(hard.Object().GetTransform().Position(), kRootAt + glm::vec3(1.f, 0.f, 2.f)));
  EXPECT_EQ(built.Parts[1].EnemySpawns[0]->Kind, "Titan");
  EXPECT_FALSE(built.Parts[1].EnemySpawns[0]->Tier);

  // A floor's top face is where the template puts it, tilted or not.
  const Transform& flat = built.Parts[0].Floors[0]->GetTransform();
  EXPECT_NEAR(flat.Position().y + 0.5f, 0.f, 1e-4f);
  const Transform& ramp = built.Parts[0].Floors[1]->GetTransform();
  EXPECT_TRUE(Near(ramp.TransformPoint({0.f, 0.5f, 0.f}), kRootAt + glm::vec3(0.f, 1.f, 5.f)));

  ASSERT_EQ(built.Parts[0].Checkpoints.size(), 1u);
  EXPECT_EQ(built.Parts[0].Checkpoints[0]->Name(), "Checkpoint 1");
  EXPECT_TRUE(built.Parts[0].Checkpoints[0]->GetComponent<BoxCollider>()->IsTrigger());
  ASSERT_EQ(built.Parts[1].Pushables.size(), 1u);
  EXPECT_FALSE(built.Parts[1].Pushables[0]->GetComponent<RigidBody>()->IsKinematic());
}

// Every shipped template builds: one floor body per piece, and its markers all there.
TEST_F(LevelGeometryTest, EveryShippedTemplateBuilds) {
  for (const std::string_view name : {"new", "old", "dashing", "checkpoints", "occasional"}) {
    const LevelSet set = LoadLevelSet(LevelDirectory() / name, scene.GetLog());
    for (const LevelTemplateData& level : set.Templates) {
      SceneObject& levelRoot = scene.CreateObject(level.Name);
      const LevelGeometry built = BuildLevelGeometry(scene, level, levelRoot);
      EXPECT_TRUE(built.Beginning && built.Ending) << level.Name;
      ASSERT_EQ(built.Parts.size(), level.Parts.size()) << level.Name;
      for (std::size_t p = 0; p < level.Parts.size(); ++p) {
        EXPECT_EQ(built.Parts[p].Floors.size(), level.Parts[p].Floors.size()) << level.Name;
        EXPECT_EQ(built.Parts[p].EnemySpawns.size(), level.Parts[p].Enemies.size()) << level.Name;
        EXPECT_EQ(built.Parts[p].Images.size(), level.Parts[p].Images.size()) << level.Name;
      }
    }
  }
}

TEST_F(LevelGeometryTest, PixelImageLaysOneTilePerOpaquePixel) {
  const LevelSet set = LoadLevelSet(LevelDirectory() / "occasional", scene.GetLog());
  const LevelTemplateData* boss = nullptr;
  for (const LevelTemplateData& level : set.Templates)
    if (level.Name == "boss") boss = &level;
  ASSERT_TRUE(boss);
  const PixelImagePlace& place = boss->Parts[0].Images.at(0);
  int opaque = 0;
  for (int y = 0; y < place.Pixels->Height; ++y)
    for (int x = 0; x < place.Pixels->Width; ++x) opaque += place.Pixels->At(x, y).a > 0;
  const LevelGeometry built = BuildLevelGeometry(scene, *boss, root);
  EXPECT_GT(opaque, 0);
  EXPECT_EQ(built.Parts[0].Images[0]->GetTransform().ChildCount(), static_cast<std::size_t>(opaque));
}

TEST_F(LevelGeometryTest, EnemyKindTemplateWearsTheKindsColoursAndCarriesItsBrain) {
  EnemyRoster roster;
  EnemyKindData kind;
  kind.Name = "Test Champ";
  kind.HealthModifier = 1.5f;
  kind.Size = 1.3f;
  kind.Look.Skin = {0.1f, 0.9f, 0.2f, 1.f};
  kind.Brain.Speed = 2.25f;
  kind.Brain.DamageMultiplier = 0.4f;
  kind.Brain.HitDetectionChance = 0.8f;
  roster.Kinds.push_back(kind);
  BuildEnemyKindTemplates(scene, roster);
  const ObjectTemplate* made = scene.Templates().Find("Test Champ");
  ASSERT_TRUE(made);
  SceneObject& boxer = scene.Instantiate(*made);
  const EnemyKindInfo* info = boxer.GetComponent<EnemyKindInfo>();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Kind, "Test Champ");
  const EnemyBehaviour* brain = boxer.GetComponentInChildren<EnemyBehaviour>(true);
  ASSERT_TRUE(brain) << "every kind fights";
  EXPECT_EQ(brain->speed, 2.25f);
  EXPECT_EQ(brain->damageMultiplier, 0.4f);
  EXPECT_EQ(brain->hitDetectionChance, 0.8f);
  EXPECT_TRUE(brain->Agent());
  const BoxerScalerBehaviour* scaler = boxer.GetComponentInChildren<BoxerScalerBehaviour>(true);
  ASSERT_TRUE(scaler);
  EXPECT_EQ(scaler->HealthScale, 1.5f) << "the scaler keeps the kind's health modifier";
  bool skinned = false;
  for (MeshRenderer* renderer : boxer.GetComponentsInChildren<MeshRenderer>(true))
    for (const auto& material : renderer->SharedMaterials()) {
      EXPECT_FALSE(material && material->Name.starts_with("Enemy ")) << material->Name;
      skinned |= material && material->Name == "Test Champ Skin";
    }
  EXPECT_TRUE(skinned);
}

// The check prints each template, and a broken file in an assets folder of its own makes it
// fail with a line naming the file and the field.
TEST(LevelCheckTest, ReportsTemplatesAndNamesTheBrokenFileAndField) {
  std::ostringstream shipped;
  EXPECT_EQ(CheckLevels(AssetsDirectory(), shipped), 0) << shipped.str();
  EXPECT_NE(shipped.str().find("bridge_corner: 2 parts, 4 enemies"), std::string::npos);

  char pattern[] = "/tmp/springjab-check-XXXXXX";
  const std::filesystem::path assets = mkdtemp(pattern);
  std::filesystem::create_directories(assets / "levels" / "new");
  std::filesystem::copy(AssetsDirectory() / "enemies", assets / "enemies");
  std::ofstream(assets / "levels" / "new" / "bad.json")
      << R"({"name": "bad", "parts": [{"floors": [{"position": [0, 0, 0], "size": [4, 1, -2]}],
            "beginning": [0, 0, 0], "ending": [0, 0, 1], "player": {"position": [0, 0, 0]}}]})";
  std::ostringstream broken;
  EXPECT_GT(CheckLevels(assets, broken), 0);
  EXPECT_NE(broken.str().find("bad.json: parts[0].floors[0].size[2]"), std::string::npos)
      << broken.str();
  EXPECT_NE(broken.str().find("built-in arena"), std::string::npos);
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace sj
