// The objects placer: on its first frame, only with UseNewLevels on, one object per place point
// up to the generated count; with no points one object at its own place; a shared table
// replaces its own. The bounded field fills its box and clears what it made before.
#include "game/generation/objects_placer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "game/core/level_settings.h"
#include "game/generation/template_bounded_field_instantiator.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

// Stands in for the level controller: the scene's level settings.
class SettingsCarrier : public Component, public LevelSettings {
 public:
  void OnCreated() override { RegisterLevelSettings(*this, *this); }
};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class ObjectsPlacerTest : public ::testing::Test {
 protected:
  ObjectsPlacerTest() {
    scene.GetLog().SetStderr(false);
    settings.UseNewLevels = true;
    placerObject.GetTransform().SetPosition({1.f, 0.f, -2.f});
    placer.chanceArray.ObjectChanceEntries.push_back({&prop, 100});
  }

  void AddPoints(int count) {
    for (int i = 0; i < count; ++i) {
      SceneObject& point = scene.CreateObject("Point", &placerObject.GetTransform());
      point.GetTransform().SetPosition({static_cast<float>(i) * 3.f, 0.f, 4.f});
      point.GetTransform().SetRotation(EulerDegrees({0.f, 30.f * static_cast<float>(i), 0.f}));
      placer.placePoints.emplace_back(&point);
    }
  }

  std::vector<SceneObject*> Placed() {
    std::vector<SceneObject*> made;
    for (Transform* child : placerObject.GetTransform().Children())
      if (child->Object().Name() == "Prop") made.push_back(&child->Object());
    return made;
  }

  void RunFirstFrame() { scene.RunFrame(1.f / 60.f); }

  Scene scene;
  SettingsCarrier& settings = scene.CreateObject("Settings").AddComponent<SettingsCarrier>();
  ObjectTemplate prop{"Prop", [](SceneObject&) {}};
  SceneObject& placerObject = scene.CreateObject("Placer");
  ObjectsPlacer& placer = placerObject.AddComponent<ObjectsPlacer>();
};

TEST_F(ObjectsPlacerTest, MoreCountThanPointsPlacesOnePerPointAtItsPlaceAndTurn) {
  AddPoints(4);
  placer.genetartionCount = IntGenerative::Fixed(6);
  RunFirstFrame();
  const std::vector<SceneObject*> made = Placed();
  ASSERT_EQ(made.size(), 4u);
  std::set<const SceneObject*> used;
  for (const SceneObject* object : made) {
    for (const Ref<SceneObject>& point : placer.placePoints) {
      const Transform& at = point->GetTransform();
      if (!Near(object->GetTransform().Position(), at.Position())) continue;
      used.insert(point.Get());
      EXPECT_TRUE(Near(object->GetTransform().Forward(), at.Forward()));
    }
  }
  EXPECT_EQ(used.size(), 4u) << "every point holds exactly one object";
}

TEST_F(ObjectsPlacerTest, CountBelowThePointsLeavesTheRestEmpty) {
  AddPoints(4);
  placer.genetartionCount = IntGenerative::Between(2, 2);
  RunFirstFrame();
  EXPECT_EQ(Placed().size(), 2u);
}

TEST_F(ObjectsPlacerTest, NoPointsPlacesOneAtItsOwnPositionUnturned) {
  placerObject.GetTransform().SetRotation(EulerDegrees({0.f, 90.f, 0.f}));
  placer.genetartionCount = IntGenerative::Fixed(5);
  RunFirstFrame();
  const std::vector<SceneObject*> made = Placed();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(Near(made[0]->GetTransform().Position(), {1.f, 0.f, -2.f}));
  EXPECT_EQ(made[0]->GetTransform().LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
}

TEST_F(ObjectsPlacerTest, OlderLevelSetPlacesNothing) {
  AddPoints(4);
  placer.genetartionCount = IntGenerative::Fixed(4);
  settings.UseNewLevels = false;
  RunFirstFrame();
  RunFirstFrame();
  EXPECT_TRUE(Placed().empty());
}

TEST_F(ObjectsPlacerTest, SharedTableReplacesItsOwnAndAnEmptyOneStillUsesUpThePoints) {
  AddPoints(3);
  placer.genetartionCount = IntGenerative::Fixed(3);
  placer.chanceArrayAsset = std::make_shared<SceneObjectChanceArrayAsset>();
  RunFirstFrame();
  EXPECT_TRUE(placer.chanceArray.ObjectChanceEntries.empty());
  EXPECT_TRUE(Placed().empty());
}

TEST(TemplateBoundedFieldInstantiatorTest, FillsItsBoxAndRefillsFromEmpty) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  const ObjectTemplate piece{"Piece", [](SceneObject&) {}};
  SceneObject& owner = scene.CreateObject("Field");
  owner.GetTransform().SetPosition({10.f, 1.f, 0.f});
  auto& field = owner.AddComponent<TemplateBoundedFieldInstantiator>();
  EXPECT_EQ(field.quantity, 10000);
  field.template_ = &piece;
  field.bounds = {{0.f, 0.f, 2.f}, {4.f, 0.f, 2.f}};
  field.quantity = 40;
  field.Instantiate();
  scene.RunFrame(1.f / 60.f);
  field.quantity = 25;
  EXPECT_EQ(field.Instantiate(), 25);
  scene.RunFrame(1.f / 60.f);
  ASSERT_EQ(owner.GetTransform().ChildCount(), 25u);
  for (const Transform* child : owner.GetTransform().Children()) {
    const glm::vec3 at = child->Position();
    EXPECT_TRUE(at.x >= 8.f && at.x <= 12.f && at.z >= 1.f && at.z <= 3.f) << at.x << " " << at.z;
    EXPECT_FLOAT_EQ(at.y, 1.f);
  }
}

}  // namespace
}  // namespace sj
