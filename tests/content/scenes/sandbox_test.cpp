// The sandbox builds headless from the boxer templates and plays through its joystick: the player
// controller walks the boxer along the camera view and its flicks land on the nearest enemy
// through the real glove (damage number, health, one printed line per hit); a fallen enemy is
// stood up again; the pressure button sets the punching trap off.
#include "content/scenes/sandbox_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

#include "content/prefabs/boxer_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/core/target_list_part.h"
#include "game/traps/glove_trap_controller.h"
#include "game/player/player_behaviour.h"
#include "game/traps/punch_button_trigger.h"
#include "game/screens/text_pop_up.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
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
  // Steers the joystick toward `point` until the player's feet are within `near` of it on the
  // ground; false when they never get there. The walk follows the camera, which keeps turning to
  // the target, so the finger is re-aimed every frame from the camera's current view.
  bool WalkTo(const glm::vec3& point, float near = 0.3f, int maxFrames = 180) {
    auto finger = [&] {
      const glm::vec3 to = point - Feet(sandbox.Player);
      const Transform& camera = sandbox.MainCamera->GetTransform();
      const glm::vec3 forward = glm::normalize(glm::vec3(camera.Forward().x, 0.f, camera.Forward().z));
      const glm::vec3 right{forward.z, 0.f, -forward.x};
      return kFinger + glm::normalize(glm::vec2(glm::dot(to, right), glm::dot(to, forward))) * 60.f;
    };
    auto arrived = [&] {
      const glm::vec3 feet = Feet(sandbox.Player);
      return glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(point.x, point.z)) < near;
    };
    Send(PointerPhase::Down, kFinger);
    for (int i = 0; i < maxFrames && !arrived(); ++i) Send(PointerPhase::Move, finger());
    Send(PointerPhase::Up, finger());
    return arrived();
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

TEST_F(SandboxTest, TargetsAreMeasuredFromWhereThePlayerHasWalked) {
  // From the start Enemy 1 is nearest; walked up beside Enemy 2, the player must aim at it.
  ASSERT_EQ(sandbox.PlayerController->TargetToHitTransform(), sandbox.Enemies[0].Ragdoll->Head);
  const glm::vec3 enemy2 = Feet(sandbox.Enemies[1]);
  ASSERT_TRUE(WalkTo({enemy2.x + 0.8f, 0.f, enemy2.z - 1.6f}, 0.4f));
  Frames(10);
  sandbox.PlayerController->SetupTarget();  // as the part does when the roster changes
  EXPECT_EQ(sandbox.PlayerController->TargetToHitTransform(), sandbox.Enemies[1].Ragdoll->Head);
  Flick(kFinger.x);
  ASSERT_TRUE(FramesUntil([&] { return sandbox.Referee->HitsLanded() == 1; }, 60)) << lines.str();
  EXPECT_NE(lines.str().find("on Enemy 2"), std::string::npos) << lines.str();
}

TEST_F(SandboxTest, WalkingIntoAnEnemyWithWornGlovesHurtsNobody) {
  // A slow drag up the screen (90 px over a second) held for five seconds walks the player into
  // Enemy 1 and keeps pushing: no flick, so no glove flies and nobody may be hurt.
  float closest = glm::distance(Feet(sandbox.Player), Feet(sandbox.Enemies[0]));
  auto watch = [&] {
    closest = std::min(closest, glm::distance(Feet(sandbox.Player), Feet(sandbox.Enemies[0])));
  };
  Send(PointerPhase::Down, kFinger);
  for (int i = 1; i <= 60; ++i) {
    Send(PointerPhase::Move, kFinger + glm::vec2(0.f, 1.5f * i));
    watch();
  }
  for (int i = 0; i < 5 * 60; ++i) {
    Frames(1);
    watch();
  }
  Send(PointerPhase::Up, kFinger + glm::vec2(0.f, 90.f));
  Frames(30);
  EXPECT_LT(closest, 1.2f) << "the walk reaches the enemy";
  EXPECT_EQ(sandbox.PlayerController->NumberOfShotsMade, 0);
  for (const BoxerParts& enemy : sandbox.Enemies)
    EXPECT_EQ(enemy.Health->CurrentHealth(), enemy.Health->MaxHealth()) << enemy.Root->Name();
  EXPECT_EQ(lines.str().find("hit:"), std::string::npos) << lines.str();
}

TEST_F(SandboxTest, AGlovesSizeStaysTheSameOverManyThrowsAtEveryBoxerScale) {
  // Enemy 1 is of normal size, the big enemy 1.8 times it; both throw their left glove at the
  // player again and again, and the glove must come home as big as it left, worn and in flight.
  for (const BoxerParts* boxer : {&sandbox.Enemies[0], &sandbox.Enemies[2]}) {
    SCOPED_TRACE(boxer->Root->Name());
    GlovesController* gloves = boxer->Boxer->GlovesController.Get();
    ASSERT_NE(gloves, nullptr);
    GloveLauncherBehaviour* glove = gloves->LeftGloveLauncher.Get();
    ASSERT_NE(glove, nullptr);
    const glm::vec3 worn = glove->GetTransform().LossyScale();
    for (int throwIndex = 0; throwIndex < 4; ++throwIndex) {
      SCOPED_TRACE(throwIndex);
      ASSERT_TRUE(gloves->ShootLeftGlove(sandbox.Player.Ragdoll->Head, 0.f));
      ASSERT_TRUE(FramesUntil([&] { return glove->IsMoving(); }, 60)) << "left the hand";
      const glm::vec3 flying = glove->GetTransform().LossyScale();
      EXPECT_NEAR(flying.x, worn.x, 1e-3f);
      ASSERT_TRUE(FramesUntil([&] { return !glove->IsMoving(); }, 120)) << "came home";
      Frames(30);
      const glm::vec3 home = glove->GetTransform().LossyScale();
      EXPECT_NEAR(home.x, worn.x, 1e-3f);
      EXPECT_NEAR(home.y, worn.y, 1e-3f);
      EXPECT_NEAR(home.z, worn.z, 1e-3f);
    }
  }
}

TEST_F(SandboxTest, APlayerWhoFallsOffTheArenaIsStoodUpAgainOnIt) {
  const glm::vec3 start = Feet(sandbox.Player);
  BoxerHealthBehaviour& health = *sandbox.Player.Health;
  sandbox.Player.Controller->GetTransform().SetPosition({-6.f, 0.5f, start.z});  // over the side
  ASSERT_TRUE(FramesUntil([&] { return health.HasDied(); }, 300)) << "the fall kills";
  EXPECT_NE(lines.str().find("sandbox: the player is down"), std::string::npos) << lines.str();
  ASSERT_TRUE(FramesUntil([&] { return !health.HasDied(); },
                          static_cast<int>(SandboxReferee::REVIVE_DELAY * 60.f) + 30));
  EXPECT_NE(lines.str().find("sandbox: revived the player"), std::string::npos) << lines.str();
  Frames(120);
  EXPECT_FALSE(health.HasDied()) << "stood up on solid ground, not at the edge";
  EXPECT_TRUE(sandbox.Player.Controller->IsGrounded());
  EXPECT_LT(glm::distance(Feet(sandbox.Player), start), 0.5f) << "back where it last stood";
}

TEST_F(SandboxTest, ThePressureButtonSetsTheTrapOffAtTheEnemy) {
  const BoxerParts& enemy = sandbox.Enemies[0];
  // Walk onto the button at the left, a little ahead of the player's start.
  ASSERT_TRUE(WalkTo(sandbox.TrapButton->GetTransform().Position(), 0.3f, 120));
  ASSERT_TRUE(FramesUntil([&] { return sandbox.Referee->HitsLanded() == 1; }, 60)) << lines.str();
  EXPECT_EQ(lines.str().rfind("hit: trap on Enemy 1 damage=30 health=70", 0), 0u) << lines.str();
  EXPECT_EQ(enemy.Health->CurrentHealth(), 70.f);
}

TEST_F(SandboxTest, APlayerWhoDoesNothingIsKnockedOutOrPushedOffWithinAMinute) {
  // No touch at all: after the warm-up the enemies close in and punch until the player is down
  // (knocked out, or off the arena and out of the world).
  const BoxerHealthBehaviour* health = sandbox.Player.Health;
  const int minute = 60 * 60;
  ASSERT_TRUE(FramesUntil([&] { return health->HasDied(); }, minute)) << lines.str();
  const std::string out = lines.str();
  EXPECT_NE(out.find("sandbox: the enemies fight"), std::string::npos) << out;
  EXPECT_NE(out.find("enemy: Enemy 1 hit"), std::string::npos) << out;
  EXPECT_NE(out.find(" on the player damage="), std::string::npos) << out;
  EXPECT_GT(sandbox.Referee->HitsTaken(), 0);
  // The player never punched: any blow an enemy took came from the trap (a shove can put the
  // player on its button).
  std::istringstream played(out);
  for (std::string line; std::getline(played, line);) {
    if (line.rfind("hit: ", 0) == 0 && line.find(" on the player") == std::string::npos) {
      EXPECT_EQ(line.rfind("hit: trap", 0), 0u) << line;
    }
  }
}

}  // namespace
}  // namespace sj
