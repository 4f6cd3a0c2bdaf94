// The boxer templates as the sandbox wears them: the big enemy's gloves grow with its body once.
#include <gtest/gtest.h>

#include "content/prefabs/boxer_templates.h"
#include "content/prefabs/glove_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/core/target_list_part.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

float LeftGloveWorldScale(const BoxerParts& boxer) {
  GloveLauncherBehaviour* launcher = boxer.Boxer->GlovesController->LeftGloveLauncher.Get();
  return launcher ? launcher->GetTransform().LossyScale().x : 0.f;
}

TEST(BoxerTemplatesTest, BigEnemyGlovesGrowWithItsBodyOnce) {
  Scene scene;
  scene.AddModule<RenderModule>(scene, MakeNullRenderBackend());
  PhysicsWorld::Of(scene);
  SetUpGlovesManager(scene);
  const BoxerTemplates& templates = RegisterBoxerTemplates(scene);
  auto& part = scene.CreateObject("Part").AddComponent<TargetListPart>();
  auto place = [&](const ObjectTemplate& t, float x) {
    SceneObject& root = scene.Instantiate(t, {x, 0.f, 0.f}, glm::quat(1, 0, 0, 0), &part.GetTransform());
    BoxerParts parts = FindBoxerParts(root);
    parts.Boxer->Initialize(&part);
    return parts;
  };
  BoxerParts normal = place(templates.EnemyBoxer, -2.f);
  BoxerParts big = place(templates.BigEnemyBoxer, 2.f);
  part.OnPartStart.Raise();
  for (int i = 0; i < 5; ++i) scene.RunFrame(1.f / 60.f);
  ASSERT_GT(LeftGloveWorldScale(normal), 0.f);
  EXPECT_NEAR(LeftGloveWorldScale(big) / LeftGloveWorldScale(normal), kBigEnemyScale, 0.05f);
}

}  // namespace
}  // namespace sj
