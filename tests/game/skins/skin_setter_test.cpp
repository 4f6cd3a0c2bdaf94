/*
 * Checks how skin setters carry the colours and gradients of the current skin onto renderers,
 * materials, UI graphics, text outlines and trails. The tests share a manager holding a red, a
 * green and a blue skin; a setter names a tag, and the manager's current skin supplies the value
 * for it. A first frame applies the starting skin, after which ChangeSkin reaches the setters
 * either at once or step by step, depending on their change type. Setters under a level root take
 * that level's skin instead, and a group can swap two tags among its children.
 */
#include "game/skins/skin_setter.h"

#include <gtest/gtest.h>

#include "game/core/level_info.h"
#include "game/skins/skin_setter_group.h"
#include "game/skins/skins_manager.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "skin_test_support.h"

namespace sj {
namespace {

using namespace skin_test;

constexpr float kFrame = 1.f / 60.f;
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

class SkinSetterTest : public ::testing::Test {
 protected:
  // The order of the list matters, because skins are addressed by index: 0 is red, 1 green and 2
  // blue.
  void SetUp() override {
    manager = &scene.CreateObject("Skins").AddComponent<SkinsManager>();
    manager->SetSkinsTagManager(Tags());
    manager->SkinList() = {Painted("Red", kRed), Painted("Green", kGreen), Painted("Blue", kBlue)};
  }
  // A mesh renderer whose base colour follows First; `parent` may be a level root.
  MeshRenderer& Mesh(SkinChangeType type, Transform* parent = nullptr) {
    // The shared material is assigned before the setter is added, so the setter finds a renderer
    // that already has something to draw with. All meshes use the same material, which would
    // reveal a setter writing to it directly.
    SceneObject& object = scene.CreateObject("Mesh", parent);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    auto& setter = object.AddComponent<SkinSetter>();
    setter.ModuleRenderer.BaseColorType = First();
    setter.SetChangeType(type);
    return renderer;
  }
  // Reads the material the renderer actually draws with, which is its own copy once a setter has
  // written to it and the shared one before that.
  static glm::vec4 Base(MeshRenderer& r) { return r.DrawMaterial(0)->GetColor(properties::kBaseColor); }

  Scene scene;
  SkinsManager* manager = nullptr;
  std::shared_ptr<Material> shared = Material::Create();
};

TEST_F(SkinSetterTest, LerpModuleFollowsEveryStepNormalOneOnlyTheChange) {
  MeshRenderer& lerping = Mesh(SkinChangeType::Lerp);
  MeshRenderer& normal = Mesh(SkinChangeType::Normal);
  manager->SetLerpTime(0.5f);
  scene.RunFrame(kFrame);
  EXPECT_EQ(Base(lerping), kRed);
  EXPECT_EQ(Base(normal), kRed);
  // No frame runs before the next two checks. The normal setter has to jump to blue within this
  // call, while the blending one still shows the start of its blend.
  manager->ChangeSkin(2);
  EXPECT_EQ(Base(normal), kBlue);
  EXPECT_EQ(Base(lerping), kRed);  // t = 0
  // 15 frames are 0.25 s, half of the 0.5 s blend, so both red and blue must be present. The 30
  // further frames bring the total to 0.75 s, safely past the end.
  for (int f = 0; f < 15; ++f) scene.RunFrame(kFrame);
  const glm::vec4 middle = Base(lerping);
  EXPECT_GT(middle.r, 0.2f);
  EXPECT_GT(middle.b, 0.2f);
  for (int f = 0; f < 30; ++f) scene.RunFrame(kFrame);
  EXPECT_EQ(Base(lerping), kBlue);
  // The shared material is untouched: the setter writes the renderer's own copy.
  EXPECT_EQ(shared->GetColor(properties::kBaseColor), glm::vec4(1.f));
}

TEST_F(SkinSetterTest, ALevelBuiltAheadShowsItsOwnSkin) {
  SceneObject& level = scene.CreateObject("Level 5");
  // The level number sits on the root, and the mesh below it finds its skin through that parent.
  // The mesh outside has no such root and follows the manager.
  level.AddComponent<LevelInfo>().SetLevel(5);
  MeshRenderer& ahead = Mesh(SkinChangeType::Lerp, &level.GetTransform());
  MeshRenderer& outside = Mesh(SkinChangeType::Normal);
  manager->SetLerpTime(0.5f);
  scene.RunFrame(kFrame);  // level 1 is played: skin 0
  EXPECT_EQ(Base(outside), kRed);
  EXPECT_EQ(Base(ahead), kGreen);  // (5 - 1) mod 3 = 1, even mid-blend
  // The manager's change to blue must not reach the mesh under level 5, although its setter is of
  // the blending type.
  manager->ChangeSkin(2);
  scene.RunFrame(kFrame);
  EXPECT_EQ(Base(ahead), kGreen);
}

TEST_F(SkinSetterTest, UnsetTagsAndLackingTagsLeaveTheTargetButTheMaterialModuleWritesBlack) {
  SceneObject& object = scene.CreateObject("Unset");
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterial(Material::Create(shaders::kLit, glm::vec4(0.3f)));
  auto& setter = object.AddComponent<SkinSetter>();
  // The base colour tag stays unset and this one is missing from the skins, which covers both
  // reasons for leaving a renderer alone. It does not even receive a material copy of its own.
  setter.ModuleRenderer.EmissionColorType = SkinTag::Water();  // no skin has it
  SceneObject& plain = scene.CreateObject("Material");
  auto shared = Material::Create(shaders::kLit, glm::vec4(0.3f));
  auto& materialSetter = plain.AddComponent<SkinSetter>();
  ASSERT_NE(materialSetter.GetModule<SkinSetterModuleMaterial>(), nullptr);
  // This object has no renderer; the module writes straight into the given material. Its tags are
  // unset as well, yet here the result is zero in all four components, alpha included, in place of
  // the earlier 0.3.
  materialSetter.ModuleMaterial.Material = shared;
  scene.RunFrame(kFrame);
  EXPECT_FALSE(renderer.HasOwnMaterial());
  EXPECT_EQ(renderer.DrawMaterial(0)->GetColor(properties::kBaseColor), glm::vec4(0.3f));
  EXPECT_EQ(shared->GetColor(properties::kBaseColor), glm::vec4(0.f));
  EXPECT_EQ(shared->GetColor(properties::kEmissionColor), glm::vec4(0.f));
}

TEST_F(SkinSetterTest, TextGetsAGraphicAndAnOutlineModule) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  SceneObject& label = scene.CreateObject("Label", &canvas.GetTransform());
  auto& text = label.AddComponent<UiText>();
  auto& setter = label.AddComponent<SkinSetter>();
  // One text component yields two modules, one for the fill colour and one for the outline, each
  // with a tag of its own.
  ASSERT_EQ(setter.Modules().size(), 2u);
  setter.ModuleGraphic.SetColorType(First());
  setter.ModuleText.OutlineColorType = Second();
  scene.RunFrame(kFrame);
  manager->ChangeSkin(1);
  EXPECT_EQ(text.Color, kGreen);
  // Half intensity is stored as a byte, so 0.5 comes back as 128 / 255, about 0.502, and an exact
  // comparison with 0.5 would fail.
  EXPECT_EQ(text.OutlineColor, glm::vec4(0.f, 128.f / 255.f, 0.f, 128.f / 255.f));  // 0.5 in 8 bits
}

TEST_F(SkinSetterTest, InactiveSetterAppliesNothingAndTrailTakesTheGradient) {
  SceneObject& object = scene.CreateObject("Trail");
  auto& trail = object.AddComponent<TrailRenderer>();
  auto& setter = object.AddComponent<SkinSetter>();
  setter.ModuleTrailRenderer.GradientType = Sky();
  scene.RunFrame(kFrame);
  EXPECT_EQ(trail.ColorGradient, manager->Skins()[0]->GetGradient(Sky()));
  // Switched off after the first skin was applied, so the trail keeps the gradient of skin 0 when
  // the manager moves on to skin 2.
  setter.IsActive = false;
  manager->ChangeSkin(2);
  EXPECT_EQ(trail.ColorGradient, manager->Skins()[0]->GetGradient(Sky()));
}

TEST_F(SkinSetterTest, GroupToggleTwiceRestoresEveryTag) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  SceneObject& row = scene.CreateObject("Row", &canvas.GetTransform());
  auto& group = row.AddComponent<SkinSetterGroupGraphic>();
  group.SkinColorTypeOne = First();
  group.SkinColorTypeTwo = Second();
  std::vector<UiImage*> images;
  for (int i = 0; i < 2; ++i) {
    SceneObject& button = scene.CreateObject("Button", &row.GetTransform());
    images.push_back(&button.AddComponent<UiImage>());
    // The two buttons begin with opposite tags, so a toggle has to swap in both directions and not
    // merely set one tag everywhere.
    button.AddComponent<SkinSetter>().ModuleGraphic.SetColorType(i == 0 ? First() : Second());
  }
  // Runs after the buttons exist, since it gathers the setters found below the row; the count of
  // two confirms that both were picked up.
  group.Initialize();
  ASSERT_EQ(group.TargetsSkinSetters.size(), 2u);
  scene.RunFrame(kFrame);
  // The swap repaints at once, without a frame: the first image takes the second colour of skin 0
  // and the second image takes red. Toggling again applies the same exchange and so undoes it.
  group.Toggle();
  EXPECT_EQ(images[0]->Color, manager->Skins()[0]->GetColor(Second()));
  EXPECT_EQ(images[1]->Color, kRed);
  group.Toggle();
  EXPECT_EQ(images[0]->Color, kRed);
  EXPECT_EQ(images[1]->Color, manager->Skins()[0]->GetColor(Second()));
}

}  // namespace
}  // namespace sj
