// The sandbox builds headless from the boxer templates, and its debug knock-back lands through
// the boxer model: health, push, damage number, camera shake and one printed line per hit; the
// walking keys move the player.
#include "content/sandbox_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

#include "content/boxer_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/third_person_camera_behaviour.h"
#include "game/screens/text_pop_up.h"
#include "platform/camera.h"
#include "platform/camera_rig.h"
#include "platform/log.h"
#include "platform/ragdoll.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui_graphics.h"
#include "platform/window_events.h"

namespace sj {
namespace {

class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest() {
    scene.GetLog().SetStderr(false);
    sandbox = BuildSandboxScene(scene);
    sandbox.Controls->DemoFirstFrame = -1;  // the tests throw their own punches
    sandbox.Controls->SetOutput(lines);
    Frames(5);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  void Key(KeyCode key, KeyPhase phase) {
    GetWindowEvents(scene).OnKey.Raise(KeyEvent{key, phase});
  }
  glm::vec3 Feet(const BoxerParts& boxer) const {
    return boxer.Controller->GetTransform().Position();
  }
  std::vector<std::string> PopUpTexts() const {
    std::vector<std::string> texts;
    for (TextPopUp* popUp : scene.FindComponents<TextPopUp>())
      texts.push_back(popUp->TextField() ? popUp->TextField()->Text() : "");
    return texts;
  }

  Scene scene;
  SandboxScene sandbox;
  std::ostringstream lines;
};

TEST_F(SandboxTest, BuildsTheArenaWithThePlayerFollowedAndTheEnemiesReady) {
  ASSERT_TRUE(sandbox.Player.Boxer);
  ASSERT_EQ(sandbox.Enemies.size(), 3u);
  EXPECT_EQ(sandbox.Player.Root->SourceTemplate(), scene.Templates().Find(kPlayerBoxerTemplate));
  EXPECT_EQ(sandbox.Enemies[0].Root->SourceTemplate(), scene.Templates().Find(kEnemyBoxerTemplate));
  EXPECT_EQ(sandbox.Enemies[2].Root->SourceTemplate(),
            scene.Templates().Find(kBigEnemyBoxerTemplate));
  for (const BoxerParts* boxer : {&sandbox.Player, &sandbox.Enemies[0], &sandbox.Enemies[2]}) {
    EXPECT_EQ(boxer->Root->GetTransform().Parent(), nullptr) << "left the arena part";
    EXPECT_EQ(boxer->Boxer->LevelPart(), sandbox.Part.Get());
    EXPECT_TRUE(boxer->Controller->IsGrounded()) << boxer->Root->Name();
  }
  EXPECT_EQ(sandbox.Enemies[0].Health->MaxHealth(), 100.f);
  EXPECT_EQ(sandbox.Enemies[2].Health->MaxHealth(), 100.f * kBigEnemyHealthScale);
  EXPECT_EQ(sandbox.Enemies[2].Boxer->GetTransform().LocalScale(), glm::vec3(kBigEnemyScale));
  EXPECT_TRUE(sandbox.Enemies[0].HealthBar->Object().ActiveInHierarchy());
  EXPECT_FALSE(sandbox.Player.HealthBar->Object().ActiveInHierarchy());

  // The follow camera is live on the main camera and frames the player from behind.
  auto* brain = sandbox.MainCamera->GetComponent<CameraBrain>();
  ASSERT_NE(brain, nullptr);
  EXPECT_EQ(brain->ActiveVirtualCamera(), sandbox.Player.FollowCamera);
  const glm::vec3 camera = sandbox.MainCamera->GetTransform().Position();
  EXPECT_LT(camera.z, Feet(sandbox.Player).z);
  EXPECT_GT(camera.y, 3.f);

  // Standing still for a while breaks nothing: nobody falls, nobody is hurt.
  Frames(120);
  for (const BoxerParts& enemy : sandbox.Enemies) {
    EXPECT_EQ(enemy.Health->CurrentHealth(), enemy.Health->MaxHealth());
    EXPECT_GT(enemy.Ragdoll->PelvisRigidbody->Position().y, 0.5f);
  }
  EXPECT_TRUE(lines.str().empty());
}

TEST_F(SandboxTest, TheDebugKnockBackLandsOnTheNearestEnemy) {
  LogCapture log(scene.GetLog());
  const BoxerParts* nearest = sandbox.Controls->NearestEnemy();
  ASSERT_EQ(nearest, &sandbox.Controls->Enemies[0]);
  const glm::vec3 before = Feet(*nearest);
  const glm::vec3 away = glm::normalize(before - Feet(sandbox.Player));

  Key(KeyCode::K, KeyPhase::Down);
  Key(KeyCode::K, KeyPhase::Up);
  for (int i = 0; i < 30 && sandbox.Controls->HitsLanded() == 0; ++i) Frames(1);
  ASSERT_EQ(sandbox.Controls->HitsLanded(), 1);
  EXPECT_EQ(nearest->Health->CurrentHealth(), 75.f);
  EXPECT_EQ(PopUpTexts(), std::vector<std::string>{"-25"});
  EXPECT_FALSE(CameraRig::Of(scene).Impulses().empty()) << "the blow shakes the camera";
  EXPECT_EQ(lines.str(), "sandbox: hit Enemy 1 damage=25 health=75/100\n");
  for (const BoxerParts& other : sandbox.Enemies) {
    if (other.Health == nearest->Health) continue;
    EXPECT_EQ(other.Health->CurrentHealth(), other.Health->MaxHealth());
  }

  Frames(20);
  EXPECT_GT(glm::dot(Feet(*nearest) - before, away), 0.5f) << "pushed away from the player";
  const auto* white = nearest->HealthBar->WhiteHealthBarFillImage.Get();
  EXPECT_GT(white->FillAmount(), 0.76f) << "the white trail still shows";
  EXPECT_LT(white->FillAmount(), 1.f);
  for (const std::string& line : log.Lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST_F(SandboxTest, AFinishedEnemyIsStoodUpAgainAfterAPause) {
  const BoxerParts& enemy = sandbox.Enemies[0];
  enemy.Health->SetMaxHealth(20.f);
  ASSERT_TRUE(sandbox.Controls->KnockBackNearestEnemy());
  Frames(30);
  EXPECT_TRUE(enemy.Health->HasDied());
  EXPECT_EQ(lines.str(), "sandbox: hit Enemy 1 damage=25 health=0/20 down\n");
  EXPECT_EQ(sandbox.Controls->NearestEnemy(), &sandbox.Controls->Enemies[1])
      << "the fallen are skipped";
  Frames(static_cast<int>(SandboxControls::REVIVE_DELAY * 60.f) + 10);
  EXPECT_FALSE(enemy.Health->HasDied());
  EXPECT_EQ(enemy.Health->CurrentHealth(), 20.f);
  EXPECT_NE(lines.str().find("sandbox: revived Enemy 1"), std::string::npos);
}

TEST_F(SandboxTest, WalkingKeysMoveThePlayerAlongTheCameraView) {
  const glm::vec3 start = Feet(sandbox.Player);
  Key(KeyCode::W, KeyPhase::Down);
  Frames(20);
  Key(KeyCode::W, KeyPhase::Up);
  Frames(5);
  const glm::vec3 forward = Feet(sandbox.Player) - start;
  EXPECT_GT(forward.z, 1.f);
  EXPECT_LT(std::abs(forward.x), 0.5f * forward.z);

  const glm::vec3 mid = Feet(sandbox.Player);
  Key(KeyCode::Left, KeyPhase::Down);
  Frames(20);
  Key(KeyCode::Left, KeyPhase::Up);
  EXPECT_LT(Feet(sandbox.Player).x - mid.x, -0.5f);
  Frames(10);
  const glm::vec3 stopped = Feet(sandbox.Player);
  Frames(10);
  EXPECT_LT(glm::distance(Feet(sandbox.Player), stopped), 0.05f) << "released keys stop the player";
}

}  // namespace
}  // namespace sj
