// The crowd figure: its tuning file (a bad field is one line naming the file and the field and
// keeps its default), the figure standing on one body and falling as one tumbling body made
// then, and the shipped crowd arenas spawning their crowds into their parts.
#include "content/prefabs/crowd_templates.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/game_scene.h"
#include "game/core/level_info.h"
#include "game/enemies/crowds/crowd_fall_behaviour.h"
#include "game/enemies/crowds/simple_enemy_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_part_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

constexpr const char* kSource = "crowds/crowd_figure.json";

struct BadTuningCase {
  const char* json;
  const char* field;  // named in the log line
};

class CrowdTuningTest : public ::testing::TestWithParam<BadTuningCase> {};

TEST_P(CrowdTuningTest, ABadFieldIsOneLineAndKeepsTheDefault) {
  const BadTuningCase c = GetParam();
  Log log;
  log.SetStderr(false);
  LogCapture lines(log);
  const CrowdFigureTuning tuning = ParseCrowdFigureTuning(c.json, kSource, log);
  const CrowdFigureTuning defaults;
  EXPECT_FLOAT_EQ(tuning.Height, defaults.Height);
  EXPECT_FLOAT_EQ(tuning.WalkSpeed, defaults.WalkSpeed);
  EXPECT_FLOAT_EQ(tuning.Mass, defaults.Mass);
  EXPECT_EQ(tuning.Skin, defaults.Skin);
  ASSERT_FALSE(lines.Lines().empty());
  EXPECT_TRUE(lines.Contains(kSource));
  EXPECT_TRUE(lines.Contains(c.field)) << lines.Lines().front();
}

INSTANTIATE_TEST_SUITE_P(
    Files, CrowdTuningTest,
    ::testing::Values(BadTuningCase{R"({"height": "tall"})", "height"},
                      BadTuningCase{R"({"walkSpeed": 1e30})", "walkSpeed"},
                      BadTuningCase{R"({"mass": 0})", "mass"},
                      BadTuningCase{R"({"heigth": 2.0})", "height"},  // the key it resembles
                      BadTuningCase{R"({"colours": {"skin": [2, 0, 0]}})", "colours.skin"},
                      BadTuningCase{R"([1, 2])", "object"},
                      BadTuningCase{"not json", kSource}));

TEST(CrowdTuningFileTest, TheShippedFileReadsCleanAndAGoodFieldCounts) {
  Log log;
  log.SetStderr(false);
  LogCapture lines(log);
  LoadCrowdFigureTuning(CrowdFigureFile(), log);
  EXPECT_TRUE(lines.Lines().empty()) << lines.Lines().front();
  const CrowdFigureTuning tall = ParseCrowdFigureTuning(R"({"height": 2.0, "mass": 3})", kSource, log);
  EXPECT_FLOAT_EQ(tall.Height, 2.f);
  EXPECT_FLOAT_EQ(tall.Mass, 3.f);
  const CrowdFigureTuning missing = LoadCrowdFigureTuning("/nonexistent/crowd_figure.json", log);
  EXPECT_FLOAT_EQ(missing.Height, CrowdFigureTuning{}.Height);
  EXPECT_TRUE(lines.Contains("keeps its defaults"));
}

int BodiesInWorld(SceneObject& root) {
  int count = 0;
  for (RigidBody* body : root.GetComponentsInChildren<RigidBody>(true)) count += body->IsInWorld();
  return count;
}

TEST(CrowdFigureTest, StandsOnOneBodyAndFallsAsOneTumbleMadeThen) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLayer(scene.Layers().NameToLayer("Floor"));
  floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
  floor.AddComponent<BoxCollider>().SetSize({20.f, 1.f, 20.f});
  const ObjectTemplate& figureTemplate = RegisterCrowdTemplates(scene);
  EXPECT_EQ(scene.Templates().Find(kCrowdFigureTemplate), &figureTemplate);
  SceneObject& root = scene.Instantiate(figureTemplate);
  for (int i = 0; i < 10; ++i) scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(BodiesInWorld(root), 1);
  EXPECT_NEAR(root.GetTransform().Position().y, 0.f, 0.05f) << "stands on the floor";

  SimpleEnemyBehaviour& figure = *root.GetComponent<SimpleEnemyBehaviour>();
  figure.Push({1.f, 0.f, 0.f}, 2.5f, 5.f);
  for (int i = 0; i < 30; ++i) scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(BodiesInWorld(root), 1);
  RigidBody* tumble = figure.Fall->Body();
  ASSERT_NE(tumble, nullptr);
  EXPECT_TRUE(tumble->IsInWorld());
  EXPECT_GT(tumble->GetTransform().Position().x, 1.f) << "thrown along the knock";
  EXPECT_GT(glm::length(tumble->AngularVelocity()) + std::abs(tumble->GetTransform().Up().y - 1.f),
            0.1f)
      << "and tipped over";
  EXPECT_TRUE(figure.BodyAnimator->IsInState("Fall"));
  for (int i = 0; i < 60 * 8; ++i) scene.RunFrame(1.f / 60.f);
  EXPECT_EQ(BodiesInWorld(root), 0) << "a settled tumble leaves the world";
}

TEST(CrowdArenaTest, ShippedCrowdArenasSpawnTheirCrowdsIntoTheirParts) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  BuildGameScene(scene);
  scene.RunFrame(1.f / 60.f);
  for (const char* name : {"cp_crowd", "open_mat", "two_rooms"}) {
    const ObjectTemplate* made = scene.Templates().Find(name);
    ASSERT_NE(made, nullptr) << name;
    SceneObject& root = scene.Instantiate(*made, {0.f, 0.f, 400.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    root.AddComponent<LevelInfo>().SetLevel(31);
    LevelBehaviour& level = *root.GetComponent<LevelBehaviour>();
    level.GenerateParts();
    int crowd = 0;
    for (const Ref<LevelPartBehaviour>& part : level.LevelParts()) {
      for (const Ref<SimpleEnemyBehaviour>& figure : part->GetSimpleBoxers()) {
        ASSERT_TRUE(figure);
        EXPECT_FALSE(figure->Object().ActiveInHierarchy()) << "off until its part starts";
        EXPECT_TRUE(figure->GetTransform().IsChildOf(part->GetTransform()));
      }
      crowd += static_cast<int>(part->GetSimpleBoxers().size());
    }
    EXPECT_GE(crowd, 8) << name;
    scene.Destroy(root);
    scene.RunFrame(1.f / 60.f);
  }
}

}  // namespace
}  // namespace sj
