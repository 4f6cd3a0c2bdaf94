// The sandbox builds headless from the boxer templates and plays through its joystick: the player
// controller walks the boxer along the camera view and its flicks land on the nearest enemy
// through the real glove (damage number, health, one printed line per hit); a fallen enemy is
// stood up again; the pressure button sets the punching trap off.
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
#include "game/camera/third_person_camera_behaviour.h"
#include "game/core/level_part_behaviour.h"
#include "game/traps/glove_trap_controller.h"
#include "game/player/player_behaviour.h"
#include "game/traps/punch_button_trigger.h"
#include "game/screens/text_pop_up.h"
#include "platform/render/camera.h"
#include "platform/render/camera_rig.h"
#include "platform/input/input.h"
#include "platform/ui/joystick.h"
#include "platform/core/log.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_graphics.h"

namespace sj {
namespace {

// The finger lands here, in the joystick's half of the 540 x 960 screen.
constexpr glm::vec2 kFinger{270.f, 200.f};

class SandboxTest : public ::testing::Test {
 protected:
  SandboxTest() {
    scene.GetLog().SetStderr(false);
    sandbox = BuildSandboxScene(scene);
    sandbox.Referee->SetOutput(lines);
    Frames(5);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(1.f / 60.f);
  }
  void Send(PointerPhase phase, glm::vec2 at) {
    Input(scene).Inject({0, at, phase});
    Frames(1);
  }
  // A flick: down, a frame at the sway x, up the screen, lifted 4 frames after it went down.
  void Flick(float swayX) {
    Send(PointerPhase::Down, kFinger);
    Send(PointerPhase::Move, {swayX, kFinger.y});
    Send(PointerPhase::Move, kFinger + glm::vec2(0.f, 60.f));
    Send(PointerPhase::Up, kFinger + glm::vec2(0.f, 60.f));
  }
  // Drags the finger by `offset` from its landing point and holds it there for `frames`.
  void Walk(glm::vec2 offset, int frames) {
    Send(PointerPhase::Down, kFinger);
    Send(PointerPhase::Move, kFinger + offset);
    Frames(frames);
    Send(PointerPhase::Up, kFinger + offset);
  }
  bool FramesUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames && !condition(); ++i) Frames(1);
    return condition();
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

  // The player controller drives the player's boxer, listens to the joystick and aims at the
  // nearest enemy's head.
  PlayerBehaviour* player = sandbox.PlayerController.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(sandbox.Part->Player.Get(), player);
  EXPECT_EQ(player->GetJoystick(), sandbox.Joystick.Get());
  EXPECT_EQ(player->TargetToHitTransform(), sandbox.Enemies[0].Ragdoll->Head);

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

TEST_F(SandboxTest, AFlickPunchesTheNearestEnemyWithARealGlove) {
  LogCapture log(scene.GetLog());
  const BoxerParts& enemy = sandbox.Enemies[0];
  const glm::vec3 before = Feet(enemy);
  const glm::vec3 away = glm::normalize(before - Feet(sandbox.Player));

  Flick(kFinger.x);  // no sway: a straight punch
  ASSERT_TRUE(FramesUntil([&] { return sandbox.Referee->HitsLanded() == 1; }, 60));
  const float damage = enemy.Health->MaxHealth() - enemy.Health->CurrentHealth();
  EXPECT_GT(damage, 0.f);
  std::ostringstream expected;
  expected << "hit: straight punch on Enemy 1 damage=" << damage
           << " health=" << enemy.Health->CurrentHealth() << "\n";
  EXPECT_EQ(lines.str(), expected.str());
  EXPECT_EQ(PopUpTexts(), std::vector<std::string>{Concat("-", static_cast<int>(damage))});
  EXPECT_FALSE(CameraRig::Of(scene).Impulses().empty()) << "the blow shakes the camera";
  for (const BoxerParts& other : sandbox.Enemies) {
    if (other.Health == enemy.Health) continue;
    EXPECT_EQ(other.Health->CurrentHealth(), other.Health->MaxHealth());
  }
  Frames(20);
  EXPECT_GT(glm::dot(Feet(enemy) - before, away), 0.1f) << "pushed away from the player";
  for (const std::string& line : log.Lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST_F(SandboxTest, AFinishedEnemyIsStoodUpAgainAfterAPause) {
  const BoxerParts& enemy = sandbox.Enemies[0];
  enemy.Health->SetMaxHealth(5.f);
  Flick(kFinger.x);
  ASSERT_TRUE(FramesUntil([&] { return enemy.Health->HasDied(); }, 60));
  Frames(2);
  EXPECT_NE(lines.str().find("on Enemy 1"), std::string::npos);
  EXPECT_NE(lines.str().find("health=0 down"), std::string::npos) << lines.str();
  // The fallen are no target: the player turns to the next enemy at once.
  EXPECT_EQ(sandbox.PlayerController->TargetToHitTransform(), sandbox.Enemies[1].Ragdoll->Head);
  Frames(static_cast<int>(SandboxReferee::REVIVE_DELAY * 60.f) + 10);
  EXPECT_FALSE(enemy.Health->HasDied());
  EXPECT_EQ(enemy.Health->CurrentHealth(), 5.f);
  EXPECT_NE(lines.str().find("sandbox: revived Enemy 1"), std::string::npos);
  sandbox.PlayerController->SetupTarget();
  EXPECT_EQ(sandbox.PlayerController->TargetToHitTransform(), sandbox.Enemies[0].Ragdoll->Head);
}

TEST_F(SandboxTest, DraggingTheJoystickWalksThePlayerAlongTheCameraView) {
  const glm::vec3 start = Feet(sandbox.Player);
  Walk({0.f, 60.f}, 30);  // up the screen, longer than a flick
  Frames(5);
  const glm::vec3 forward = Feet(sandbox.Player) - start;
  EXPECT_GT(forward.z, 1.f);
  EXPECT_LT(std::abs(forward.x), 0.5f * forward.z);

  const glm::vec3 mid = Feet(sandbox.Player);
  Walk({-60.f, 0.f}, 30);  // to the left
  EXPECT_LT(Feet(sandbox.Player).x - mid.x, -0.3f);
  Frames(10);
  const glm::vec3 stopped = Feet(sandbox.Player);
  Frames(10);
  EXPECT_LT(glm::distance(Feet(sandbox.Player), stopped), 0.05f)
      << "a lifted finger stops the player";
  EXPECT_TRUE(lines.str().empty()) << "long touches only walk: " << lines.str();
}

TEST_F(SandboxTest, ThePressureButtonSetsTheTrapOffAtTheEnemy) {
  const BoxerParts& enemy = sandbox.Enemies[0];
  // Walk onto the button at the left, a little ahead of the player's start.
  const glm::vec3 button = sandbox.TrapButton->GetTransform().Position();
  const glm::vec3 to = button - Feet(sandbox.Player);
  const glm::vec2 direction = glm::normalize(glm::vec2(to.x, to.z));
  Send(PointerPhase::Down, kFinger);
  Send(PointerPhase::Move, kFinger + direction * 60.f);
  const bool arrived = FramesUntil(
      [&] {
        const glm::vec3 feet = Feet(sandbox.Player);
        return glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(button.x, button.z)) < 0.3f;
      },
      120);
  Send(PointerPhase::Up, kFinger + direction * 60.f);
  ASSERT_TRUE(arrived);
  ASSERT_TRUE(FramesUntil([&] { return sandbox.Referee->HitsLanded() == 1; }, 60)) << lines.str();
  EXPECT_EQ(lines.str().rfind("hit: trap on Enemy 1 damage=30 health=70", 0), 0u) << lines.str();
  EXPECT_EQ(enemy.Health->CurrentHealth(), 70.f);
}

}  // namespace
}  // namespace sj
