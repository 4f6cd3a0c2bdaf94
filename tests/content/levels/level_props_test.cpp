// The arenas' props as built: a shipped arena's placer fills as many of its points as its count
// says in the newer level set and none in the older one; the floor picture is centred on its
// place and turned by its yaw; a field strews its pieces in its box.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "content/levels/level_geometry.h"
#include "content/levels/level_props.h"
#include "game/core/level_settings.h"
#include "game/skins/skin_setter.h"
#include "game/generation/objects_placer.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/image.h"

namespace sj {
namespace {

class SettingsCarrier : public Component, public LevelSettings {
 public:
  void OnCreated() override { RegisterLevelSettings(*this, *this); }
};

class LevelPropsTest : public ::testing::Test {
 protected:
  LevelPropsTest() { scene.GetLog().SetStderr(false); }

  const LevelTemplateData& Shipped(const char* name) {
    set = LoadLevelSet(LevelDirectory() / "new", scene.GetLog());
    for (const LevelTemplateData& level : set.Templates)
      if (level.Name == name) return level;
    ADD_FAILURE() << name << " is not shipped";
    return set.Templates.front();
  }

  // The placer's children that are not its "Point N" markers.
  static std::vector<const Transform*> PropsUnder(const SceneObject& placer) {
    std::vector<const Transform*> props;
    for (const Transform* child : placer.GetTransform().Children())
      if (child->Object().Name().rfind("Point ", 0) != 0) props.push_back(child);
    return props;
  }

  Scene scene;
  LevelSet set;
  SettingsCarrier& settings = scene.CreateObject("Settings").AddComponent<SettingsCarrier>();
  SceneObject& root = scene.CreateObject("Level");
};

struct SetCase {
  const char* Label;
  bool UseNewLevels;
  std::size_t PlacerProps;
  std::size_t PointProps;
};

class CrossRoadsPropsTest : public LevelPropsTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(CrossRoadsPropsTest, PlacesOnlyInTheNewerSet) {
  const SetCase& c = GetParam();
  settings.UseNewLevels = c.UseNewLevels;
  LogCapture capture(scene.GetLog());
  const LevelGeometry built = BuildLevelGeometry(scene, Shipped("cross_roads"), root);
  scene.RunFrame(1.f / 60.f);
  const LevelPartObjects& part = built.Parts.at(0);
  ASSERT_EQ(part.Placers.size(), 1u);
  ASSERT_EQ(part.PlacePoints.size(), 1u);
  const std::vector<const Transform*> props = PropsUnder(*part.Placers[0]);
  EXPECT_EQ(props.size(), c.PlacerProps);
  EXPECT_EQ(PropsUnder(*part.PlacePoints[0]).size(), c.PointProps);
  EXPECT_EQ(capture.Contains("placed: 3 props at 4 points (Level)"), c.UseNewLevels);
  // Each placed prop stands on a point of its own.
  std::set<std::pair<float, float>> spots;
  for (const Transform* prop : props) spots.insert({prop->Position().x, prop->Position().z});
  EXPECT_EQ(spots.size(), c.PlacerProps);
}

INSTANTIATE_TEST_SUITE_P(Sets, CrossRoadsPropsTest,
                         ::testing::Values(SetCase{"NewLevels", true, 3, 1},
                                           SetCase{"OldLevels", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST_F(LevelPropsTest, TurnedPictureStaysCentredOnItsPlace) {
  auto image = std::make_shared<Image>();
  image->Resize(4, 3);
  for (std::uint8_t& byte : image->Pixels) byte = 200;  // every pixel opaque
  LevelTemplateData level;
  LevelPartData part;
  part.Floors.push_back({});
  part.Images.push_back({"levels/images/test.png", {2.f, 0.5f, 3.f}, 0.5f, 90.f, image});
  level.Parts.push_back(part);
  const LevelGeometry built = BuildLevelGeometry(scene, level, root);
  const Transform& picture = built.Parts.at(0).Images.at(0)->GetTransform();
  ASSERT_EQ(picture.ChildCount(), 12u);
  glm::vec3 sum(0.f);
  for (const Transform* tile : picture.Children()) sum += tile->Position();
  EXPECT_TRUE(glm::all(glm::epsilonEqual(sum / 12.f, glm::vec3(2.f, 0.5f, 3.f), 1e-4f)));
  // Turned a quarter: a row's next pixel (along +x unturned) now lies along -z.
  const glm::vec3 firstRow = picture.GetChild(1)->Position() - picture.GetChild(0)->Position();
  EXPECT_TRUE(glm::all(glm::epsilonEqual(firstRow, glm::vec3(0.f, 0.f, -0.5f), 1e-4f)));
}

TEST_F(LevelPropsTest, FieldStrewsItsPiecesInsideItsBox) {
  const LevelGeometry built = BuildLevelGeometry(scene, Shipped("open_mat"), root);
  const LevelPartObjects& part = built.Parts.at(0);
  ASSERT_EQ(part.Fields.size(), 1u);
  const Transform& field = part.Fields[0]->GetTransform();
  EXPECT_EQ(field.ChildCount(), 120u);
  for (const Transform* piece : field.Children()) {
    const glm::vec3 at = piece->Position();
    EXPECT_TRUE(at.x >= -4.5f && at.x <= 4.5f && at.z >= 4.5f && at.z <= 7.5f) << at.x << " " << at.z;
  }
}

// A placed prop wears the level's skin as the arena's own level objects do.
TEST_F(LevelPropsTest, PlacedPropsWearTheLevelsSkin) {
  const LevelPropTemplates& props = RegisterLevelPropTemplates(scene);
  for (const ObjectTemplate* prop : {&props.Crate, &props.Barrel, &props.BouncyBlock}) {
    SCOPED_TRACE(prop->Name);
    std::vector<SkinSetter*> setters;
    scene.Instantiate(*prop).GetComponentsInChildren<SkinSetter>(setters, true);
    EXPECT_FALSE(setters.empty());
  }
}

}  // namespace
}  // namespace sj
