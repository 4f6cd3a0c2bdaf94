// The skin setters on the game's templates: each family carries setters for the tags it should
// follow, and a skin change recolours what wears them (a crowd figure, a coin, a health bar's
// fill by its band), while a fallen figure keeps its dead look.
#include "content/prefabs/skin_setters.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/prefabs/boxer_templates.h"
#include "content/screens/coin_screens_setup.h"
#include "content/prefabs/coin_templates.h"
#include "content/prefabs/crowd_templates.h"
#include "content/prefabs/glove_templates.h"
#include "content/levels/level_geometry.h"
#include "content/levels/every_level_object.h"
#include "content/levels/level_objects.h"
#include "content/scenes/skin_setup.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/core/level_manager.h"
#include "game/economy/incremental_manager.h"
#include "game/enemies/crowds/simple_enemy_behaviour.h"
#include "game/skins/skin_setter.h"
#include "game/skins/skins_manager.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Every tag named by the setters under `root`.
std::set<std::string> TagsUnder(SceneObject& root) {
  std::set<std::string> tags;
  std::vector<SkinSetter*> setters;
  root.GetComponentsInChildren<SkinSetter>(setters, true);
  for (const SkinSetter* s : setters)
    for (const SkinTag* tag :
         {&s->ModuleRenderer.BaseColorType, &s->ModuleRenderer.EmissionColorType,
          &s->ModuleGraphic.ColorType(), &s->ModuleText.OutlineColorType,
          &s->ModuleParticleSystem.StartColorType,
          &s->ModuleParticleSystem.GradientColorOverLifetimeType,
          &s->ModuleTrailRenderer.GradientType})
      if (!(*tag == SkinTag::NotSet())) tags.insert(tag->Name());
  return tags;
}

SceneObject& FromTemplate(Scene& scene, const ObjectTemplate& made) { return scene.Instantiate(made); }

SceneObject& LevelObjects(Scene& scene) {
  SceneObject& root = scene.CreateObject("Level");
  AddLevelSkinSetters(
      BuildLevelGeometry(scene, testing_support::EveryLevelObject(), root));
  return root;
}

SceneObject& Boxer(Scene& scene) {
  SetUpGlovesManager(scene);
  return scene.Instantiate(RegisterBoxerTemplates(scene).EnemyBoxer);
}

SceneObject& CoinScreensRoot(Scene& scene) {
  Screen(scene) = ScreenInfo{1080, 1920, 160.f};
  TweenRunner::Of(scene);
  SceneObject& managers = scene.CreateObject("Coin Managers");
  managers.AddComponent<LevelManager>();
  managers.AddComponent<IncrementalManager>();
  return BuildCoinScreens(scene).Canvas->Object();
}

struct Family {
  const char* Name;
  std::function<SceneObject&(Scene&)> Build;
  std::set<std::string> Tags;
};

const Family kFamilies[] = {
    {"CrowdFigure", [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterCrowdTemplates(s)); },
     {"Arm", "Crowd", "EnemyGlove"}},
    {"ArenaCoin", [](Scene& s) -> SceneObject& { return FromTemplate(s, ArenaCoinTemplate(s)); },
     {"Coin", "CoinRim"}},
    {"CoinSparkles", [](Scene& s) -> SceneObject& { return FromTemplate(s, CoinSparklesTemplate(s)); },
     {"Coin"}},
    {"SpilledCoin",
     [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterLevelObjectTemplates(s).SpilledCoin); },
     {"Coin"}},
    {"LevelObjects", LevelObjects,
     {"Glass", "GlassEmission", "Environment", "Bouncy", "BouncyRim", "FloorEdge", "BridgePlank",
      "BridgeBeam", "Pushable", "PushableEdge", "Pinata", "PinataAccent", "Rope"}},
    {"IceGlove", [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).LeftIceGlove); },
     {"IceGlove", "Arm"}},
    {"HitSparks", [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).HitParticles); },
     {"Spark", "Sparks"}},
    {"IceHitSparks",
     [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).IceHitParticles); },
     {"IceGlove"}},
    {"IceTrail", [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).IceTrail); },
     {"IceTrail"}},
    {"IceIdleTrail",
     [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).IceIdleTrail); },
     {"IceGlove"}},
    {"PerfectTrail",
     [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).PerfectTrail); },
     {"PerfectTrail", "Perfect"}},
    {"PerfectLaunch",
     [](Scene& s) -> SceneObject& { return FromTemplate(s, RegisterGloveTemplates(s).PerfectLaunchParticles); },
     {"Perfect"}},
    {"HealthBar", Boxer, {"HealthBarBack", "HealthFull", "TextOutline"}},
    {"CoinScreens", CoinScreensRoot, {"Panel", "TextOutline"}},
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.Name; }

class FamilySkinSetterTest : public ::testing::TestWithParam<Family> {};

TEST_P(FamilySkinSetterTest, CarriesASetterForEachOfItsTags) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  const std::set<std::string> found = TagsUnder(GetParam().Build(scene));
  for (const std::string& tag : GetParam().Tags) EXPECT_TRUE(found.count(tag)) << tag;
}

INSTANTIATE_TEST_SUITE_P(Templates, FamilySkinSetterTest, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.Name); });

class SkinChangeTest : public ::testing::Test {
 protected:
  SkinChangeTest() {
    scene.GetLog().SetStderr(false);
    skins = &SetUpSkins(scene, scene.CreateObject("Managers"));
    skins->SetLerpTime(0.f);
  }
  glm::vec4 Colour(int skin, const char* tag) const {
    return skins->Skins()[static_cast<std::size_t>(skin)]->GetColor(SkinTag(tag, SkinTagType::Color));
  }
  // The drawn base colour of the first renderer under `root` wearing `material`.
  static glm::vec4 Worn(SceneObject& root, const char* material) {
    std::vector<MeshRenderer*> renderers;
    root.GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (MeshRenderer* r : renderers)
      if (r->SharedMaterial() && r->SharedMaterial()->Name == material)
        return r->DrawMaterial(0)->GetColor(properties::kBaseColor);
    ADD_FAILURE() << "nothing wears " << material;
    return glm::vec4(-1.f);
  }

  Scene scene;
  SkinsManager* skins = nullptr;
};

TEST_F(SkinChangeTest, ACrowdFigureAndACoinTakeTheNewSkinsColours) {
  SceneObject& figure = scene.Instantiate(RegisterCrowdTemplates(scene));
  SceneObject& coin = scene.Instantiate(ArenaCoinTemplate(scene));
  scene.RunFrame(kFrame);
  skins->ChangeSkin(0);
  EXPECT_EQ(Worn(figure, "Crowd Shorts"), Colour(0, "Crowd"));
  EXPECT_EQ(Worn(coin, "Coin Face"), Colour(0, "Coin"));
  ASSERT_NE(Colour(0, "Crowd"), Colour(1, "Crowd"));
  skins->ChangeSkin(1);
  EXPECT_EQ(Worn(figure, "Crowd Shorts"), Colour(1, "Crowd"));
  EXPECT_EQ(Worn(figure, "Crowd Gloves"), Colour(1, "EnemyGlove"));
  EXPECT_EQ(Worn(coin, "Coin Face"), Colour(1, "Coin"));
  EXPECT_EQ(Worn(coin, "Coin Rim"), Colour(1, "CoinRim"));
}

TEST_F(SkinChangeTest, AFallenFigureKeepsItsDeadLookThroughASkinChange) {
  SceneObject& figure = scene.Instantiate(RegisterCrowdTemplates(scene));
  scene.RunFrame(kFrame);
  auto* brain = figure.GetComponent<SimpleEnemyBehaviour>();
  ASSERT_TRUE(brain);
  brain->Push(glm::vec3(0.f, 0.f, 1.f), 0.2f, 1.f);
  ASSERT_TRUE(brain->IsDead());
  scene.RunFrame(kFrame);
  const glm::vec4 dead = brain->HitMaterial->GetColor(properties::kBaseColor);
  skins->ChangeSkin(2);
  scene.RunFrame(kFrame);
  std::vector<MeshRenderer*> renderers;
  figure.GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* r : renderers) EXPECT_EQ(r->DrawMaterial(0)->GetColor(properties::kBaseColor), dead);
}

TEST_F(SkinChangeTest, AHealthBarsFillTakesItsBandsColourFromTheSkin) {
  SetUpGlovesManager(scene);
  SceneObject& boxer = scene.Instantiate(RegisterBoxerTemplates(scene).EnemyBoxer);
  HealthBarBehaviour* bar = boxer.GetComponentInChildren<HealthBarBehaviour>(true);
  ASSERT_TRUE(bar);
  scene.RunFrame(kFrame);
  skins->ChangeSkin(1);
  struct Band {
    float Health;
    const char* Tag;
  };
  for (const Band band : {Band{100.f, "HealthFull"}, Band{50.f, "HealthMid"}, Band{10.f, "HealthLow"},
                          Band{95.f, "HealthFull"}}) {
    bar->UpdateHealth(band.Health, 100.f);
    EXPECT_EQ(bar->HealthBarFillImage->Color, Colour(1, band.Tag)) << band.Health;
  }
  skins->ChangeSkin(3);
  EXPECT_EQ(bar->HealthBarFillImage->Color, Colour(3, "HealthFull"));
}

}  // namespace
}  // namespace sj
