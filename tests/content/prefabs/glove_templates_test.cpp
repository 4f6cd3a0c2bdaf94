// The game's glove templates and kinds: what a glove is made of, the kinds read from
// assets/gloves/ with their fallbacks, and the tuning that lets a real boxer's throw reach an
// enemy 4 to 8 units away and come home in well under a second.
#include "content/prefabs/glove_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>

#include "content/prefabs/boxer_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/spline_force_movement_behaviour.h"
#include "game/core/target_list_part.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour_new.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/gloves/gloves_manager.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/log.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

TEST(GloveTemplatesTest, GloveIsABodyWithItsColliderPathAndArms) {
  Scene scene;
  const GloveTemplates& templates = RegisterGloveTemplates(scene);
  EXPECT_EQ(scene.Templates().Find(kLeftGloveTemplate), &templates.LeftGlove);
  EXPECT_EQ(scene.Templates().Find("GloveHitParticles"), &templates.HitParticles);
  for (const ObjectTemplate* each : {&templates.LeftGlove, &templates.RightIceGlove}) {
    SCOPED_TRACE(each->Name);
    SceneObject& glove = scene.Instantiate(*each);
    const int gloves = scene.Layers().NameToLayer("Gloves");
    EXPECT_EQ(glove.Layer(), gloves);
    auto* launcher = glove.GetComponent<GloveLauncherBehaviour>();
    ASSERT_TRUE(launcher);
    EXPECT_TRUE(glove.GetComponent<RigidBody>());
    EXPECT_TRUE(glove.GetComponent<SplineForceMovementBehaviour>());
    EXPECT_EQ(launcher->Prop.Get(), glove.GetComponent<Prop>());
    EXPECT_EQ(launcher->GetGlovePropertiesBehaviour(),
              glove.GetComponent<GlovePropertiesBehaviour>());
    EXPECT_TRUE(launcher->GloveMesh);

    const std::vector<Collider*> colliders = glove.GetComponentsInChildren<Collider>(true);
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_NE(&colliders[0]->Object(), &glove) << "on a child, so it can be switched off";
    EXPECT_EQ(colliders[0]->Object().Layer(), gloves);
    auto* sphere = dynamic_cast<SphereCollider*>(colliders[0]);
    ASSERT_TRUE(sphere);
    EXPECT_FLOAT_EQ(sphere->Radius(), kGloveColliderRadius);

    ASSERT_TRUE(launcher->Spline);
    EXPECT_EQ(launcher->Spline->ControlPointCount(), 3);
    EXPECT_TRUE(launcher->SplineStart && launcher->SplineMiddle && launcher->SplineEnd);
    ASSERT_TRUE(launcher->armGenerator);
    ASSERT_TRUE(launcher->armGeneratorNew);
    EXPECT_FALSE(launcher->armGenerator->Object().ActiveSelf()) << "shown only during a throw";
  }
}

TEST(GloveTemplatesTest, KindsOfTheGameLoadCleanly) {
  Scene scene;
  scene.GetLog().SetStderr(false);
  LogCapture capture(scene.GetLog());
  GlovesManager& manager = SetUpGlovesManager(scene);
  EXPECT_EQ(GlovesManager::Instance(scene), &manager);
  EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
  const GloveTemplates& templates = RegisterGloveTemplates(scene);
  ASSERT_TRUE(manager.RegularGloves);
  ASSERT_TRUE(manager.IceGloves);
  EXPECT_EQ(manager.RegularGloves->LeftGloveTemplate, &templates.LeftGlove);
  EXPECT_EQ(manager.RegularGloves->HitParticles, &templates.HitParticles);
  EXPECT_EQ(manager.IceGloves->RightGloveTemplate, &templates.RightIceGlove);
  EXPECT_EQ(manager.IceGloves->IdleTrailParticles, &templates.IceIdleTrail);
  // The file and the built-in fallback tell the same story.
  auto builtIn = BuiltInRegularGloves(scene);
  EXPECT_FLOAT_EQ(manager.RegularGloves->K, builtIn->K);
  EXPECT_FLOAT_EQ(manager.RegularGloves->InitialVelocity, builtIn->InitialVelocity);
}

TEST(GloveTemplatesTest, RejectedKindFilesFallBackToTheRegularGloves) {
  const auto dir = std::filesystem::temp_directory_path() / "springjab_glove_templates_test";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(GloveKindDirectory() / "regular_gloves.json",
                             dir / "regular_gloves.json",
                             std::filesystem::copy_options::overwrite_existing);
  {
    std::ofstream ice(dir / "ice_gloves.json");
    ice << R"({"LeftGloveTemplate": "LeftIceGlove", "K": 2, "InitialVelocity": 30})";
  }
  Scene scene;
  scene.GetLog().SetStderr(false);
  LogCapture capture(scene.GetLog());
  GloveKinds kinds = LoadGloveKinds(scene, dir);
  EXPECT_EQ(kinds.Ice, kinds.Regular);
  EXPECT_TRUE(capture.Contains((dir / "ice_gloves.json").string() + ": RightGloveTemplate: missing"));

  std::filesystem::remove(dir / "regular_gloves.json");
  kinds = LoadGloveKinds(scene, dir);
  EXPECT_EQ(kinds.Regular, BuiltInRegularGloves(scene));
  EXPECT_TRUE(capture.Contains("regular_gloves.json: cannot be read"));
  std::filesystem::remove_all(dir);
}

// The player's boxer and an enemy from the game's boxer templates, facing each other.
class GloveReachTest : public ::testing::Test {
 protected:
  GloveReachTest() {
    scene.GetLog().SetStderr(false);
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    AnimationSystem::Of(scene);
    TweenRunner::Of(scene);
    // Gloves strike the other boxer's body parts, never their own boxer's, and pass through
    // the movers' capsules.
    world.SetLayerCollision("Gloves", "Enemy", false);
    world.SetLayerCollision("Enemy Gloves", "Player", false);
    world.SetLayerCollision("Gloves", "Player Ragdoll", false);
    world.SetLayerCollision("Enemy Gloves", "Enemy Ragdoll", false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(scene.Layers().NameToLayer("Floor"));
    floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
    floor.AddComponent<BoxCollider>().SetSize({40.f, 1.f, 40.f});
    SetUpGlovesManager(scene);
    templates = &RegisterBoxerTemplates(scene);
    part = &scene.CreateObject("Arena Part").AddComponent<TargetListPart>();
  }

  BoxerBehaviour& Place(bool player, float z) {
    SceneObject& root =
        scene.Instantiate(player ? templates->PlayerBoxer : templates->EnemyBoxer, {0.f, 0.f, z},
                          EulerDegrees({0.f, player ? 0.f : 180.f, 0.f}), &part->GetTransform());
    auto* boxer = root.GetComponentInChildren<BoxerBehaviour>(true);
    boxer->Initialize(part);
    boxer->BoxerHealthBehaviour->DamageLayerMask =
        scene.Layers().Mask({player ? "Enemy Gloves" : "Gloves"});
    boxer->GlovesController->SetGlovesLayer(
        scene.Layers().NameToLayer(player ? "Gloves" : "Enemy Gloves"));
    return *boxer;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }

  Scene scene;
  const BoxerTemplates* templates = nullptr;
  TargetListPart* part = nullptr;
};

TEST_F(GloveReachTest, ThrowReachesAnEnemyFourToEightUnitsAwayAndComesHomeQuickly) {
  struct Case {
    float distance;
    float curvature;
  };
  for (const Case& c :
       {Case{4.f, -1.f}, Case{4.f, 0.f}, Case{4.f, 1.f}, Case{6.f, -1.f}, Case{6.f, 0.f},
        Case{6.f, 1.f}, Case{8.f, -1.f}, Case{8.f, 0.f}, Case{8.f, 1.f}}) {
    SCOPED_TRACE(::testing::Message() << c.distance << " units, curvature " << c.curvature);
    BoxerBehaviour& player = Place(true, 0.f);
    BoxerBehaviour& enemy = Place(false, c.distance);
    part->OnPartStart.Raise();
    Frames(30);  // everyone stands
    GlovesController& gloves = *player.GlovesController;
    GloveLauncherBehaviour& glove = *gloves.LeftGloveLauncher;
    glove.GetGlovePropertiesBehaviour()->SetBaseDamage(20.f);
    BoxerHealthBehaviour& health = *enemy.BoxerHealthBehaviour;
    const float before = health.CurrentHealth();

    ASSERT_TRUE(gloves.ShootLeftGlove(enemy.RagdollBehaviour->Head, c.curvature));
    int frames = 0;
    while (!glove.IsMoving() && frames++ < 60) Frames(1);
    ASSERT_TRUE(glove.IsMoving());
    const double launched = scene.GetTime().Now();
    while (glove.IsMoving() && frames++ < 300) Frames(1);
    const double flight = scene.GetTime().Now() - launched;

    EXPECT_LT(health.CurrentHealth(), before) << "the blow landed";
    EXPECT_FALSE(glove.IsMoving());
    EXPECT_LT(flight, 0.8) << "home in well under a second";
    EXPECT_EQ(player.RagdollBehaviour->LeftHandSlot->CurrentProp(), glove.Prop.Get());
    player.DestroyBoxer();
    enemy.DestroyBoxer();
    Frames(1);
  }
}

}  // namespace
}  // namespace sj
