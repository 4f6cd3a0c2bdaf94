#include "content/scenes/sandbox_scene.h"

// Sections: referee; hits; revives and the fight; the arena; boxers; the punching trap; the scene.

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/scenes/arena_setup.h"
#include "content/prefabs/materials.h"
#include "content/prefabs/glove_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/camera/camera_manager.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/enemies/enemy_action.h"
#include "game/enemies/enemy_behaviour.h"
#include "platform/planner/planner_agent.h"
#include "game/levels/level_controller.h"
#include "game/core/target_list_part.h"
#include "game/economy/incremental_manager.h"
#include "game/feedback/effects_manager.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/traps/glove_trap_controller.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/player/player_behaviour.h"
#include "game/traps/punch_button_trigger.h"
#include "game/traps/punch_souce.h"
#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/tween_runner.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/camera_impulse_listener.h"
#include "platform/render/camera_impulse_source.h"
#include "platform/render/camera_rig.h"
#include "platform/ui/joystick.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {

// --- Referee -------------------------------------------------------------------------------------

namespace {

Transform* HeadOf(const BoxerParts& boxer) { return boxer.Ragdoll ? boxer.Ragdoll->Head : nullptr; }

// The player picks the punch from the swing value; the same thresholds name it here.
const char* PunchName(float swing) {
  if (std::abs(swing) < PlayerBehaviour::HOOK_SWING) return "straight punch";
  return swing < 0.f ? "left hook" : "right hook";
}

float CarriedDamage(const GloveLauncherBehaviour* launcher) {
  const GlovePropertiesBehaviour* properties =
      launcher ? launcher->GetGlovePropertiesBehaviour() : nullptr;
  return properties ? properties->Damage() : 0.f;
}

}  // namespace

void SandboxReferee::OnFirstFrame() {
  enemies.clear();
  enemies.resize(Enemies.size());  // never resized again: the handlers keep indices into it
  for (std::size_t i = 0; i < Enemies.size(); ++i)
    if (Enemies[i].Health) enemies[i].Health = Enemies[i].Health->CurrentHealth();
  WatchGloves();
  WatchEnemies();
}

// Each enemy's gloves, for its blows on the player, and its actions as they start.
void SandboxReferee::WatchEnemies() {
  const PlayerBehaviour* player = Player.Get();
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  playerHealth = health ? health->CurrentHealth() : 0.f;
  for (std::size_t i = 0; i < Enemies.size(); ++i) {
    const GlovesController* controller =
        Enemies[i].Boxer ? Enemies[i].Boxer->GlovesController.Get() : nullptr;
    if (controller) {
      enemies[i].Gloves[0].Launcher = controller->LeftGloveLauncher;
      enemies[i].Gloves[1].Launcher = controller->RightGloveLauncher;
    }
    PlannerAgent* agent = i < Brains.size() ? Brains[i].Agent : nullptr;
    if (!agent) continue;
    enemies[i].ActionStarted = agent->OnActionStarted.SubscribeScoped(
        [this, name = Enemies[i].Root->Name()](PlannerAction& action) {
          const auto* step = dynamic_cast<const EnemyAction*>(&action);
          Out() << "enemy: " << name << " " << (step ? step->ActionName() : "action") << std::endl;
        });
  }
}

// The gloves the player wears now, each with the swing it was last thrown with.
void SandboxReferee::WatchGloves() {
  PlayerBehaviour* player = Player.Get();
  BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  GlovesController* controller = boxer ? boxer->GlovesController.Get() : nullptr;
  if (!controller) return;
  gloves.reserve(2);  // the handlers below keep indices into it
  for (GloveLauncherBehaviour* launcher :
       {controller->LeftGloveLauncher.Get(), controller->RightGloveLauncher.Get()}) {
    if (!launcher) continue;
    WatchedGlove& glove = gloves.emplace_back();
    glove.Launcher = Ref<GloveLauncherBehaviour>(launcher);
    glove.Carried = CarriedDamage(launcher);
    // The launch takes the curvature of the request the gloves controller accepted last.
    const std::size_t index = gloves.size() - 1;
    glove.Shot = launcher->OnGloveShot.SubscribeScoped(
        [this, index, source = Ref<GlovesController>(controller)] {
          if (const GlovesController* c = source.Get()) gloves[index].Swing = c->Offset();
        });
  }
}

void SandboxReferee::OnDestroyed() {
  for (WatchedGlove& glove : gloves) glove.Shot.Reset();
  for (WatchedEnemy& enemy : enemies) enemy.ActionStarted.Reset();
}

std::ostream& SandboxReferee::Out() const { return output ? *output : std::cout; }

void SandboxReferee::OnQuit() {
  const PlayerBehaviour* player = Player.Get();
  Out() << "summary: sandbox hits=" << hitsLanded
        << " shots=" << (player ? player->NumberOfShotsMade : 0)
        << " misses=" << (player ? player->NumberOfMissesMade : 0) << " taken=" << hitsTaken
        << std::endl;
}

// --- Hits ----------------------------------------------------------------------------------------

// What handed over its damage since the last frame: a glove (named by its punch) or the trap's
// block; null when nothing did.
const char* SandboxReferee::DeliveredBy(float& damage) {
  const char* by = nullptr;
  for (WatchedGlove& glove : gloves) {
    const float carried = CarriedDamage(glove.Launcher.Get());
    if (glove.Carried > 0.f && carried == 0.f && !by) {
      by = PunchName(glove.Swing);
      damage = glove.Carried;
    }
    glove.Carried = carried;
  }
  const float trap = TrapBlock ? TrapBlock->Damage() : 0.f;
  if (trapCarried > 0.f && trap == 0.f && !by) {
    by = "trap";
    damage = trapCarried;
  }
  trapCarried = trap;
  return by;
}

void SandboxReferee::ReportHits() {
  float damage = 0.f;
  const char* by = DeliveredBy(damage);
  for (std::size_t i = 0; i < Enemies.size(); ++i) {
    const BoxerHealthBehaviour* health = Enemies[i].Health;
    if (!health) continue;
    const float now = health->CurrentHealth();
    const bool hurt = now < enemies[i].Health;
    enemies[i].Health = now;
    if (!hurt || !by) continue;
    ++hitsLanded;
    Out() << "hit: " << by << " on " << Enemies[i].Root->Name() << " damage=" << damage
          << " health=" << now << (health->HasDied() ? " down" : "") << std::endl;
    by = nullptr;  // one blow, one victim
  }
}

// An enemy glove that handed over its damage since the last frame, as the player lost health.
void SandboxReferee::ReportHitsOnPlayer() {
  const PlayerBehaviour* player = Player.Get();
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  const float now = health ? health->CurrentHealth() : 0.f;
  const float lost = playerHealth - now;  // what the blow took (gloves may share a frame)
  playerHealth = now;
  bool reported = false;
  for (std::size_t i = 0; i < enemies.size(); ++i)
    for (WatchedGlove& glove : enemies[i].Gloves) {
      const float carried = CarriedDamage(glove.Launcher.Get());
      const bool delivered = glove.Carried > 0.f && carried == 0.f;
      if (delivered && lost > 0.f && !reported) {
        reported = true;
        ++hitsTaken;
        Out() << "hit: " << Enemies[i].Root->Name() << " on the player damage=" << lost
              << " health=" << now << (health->HasDied() ? " down" : "") << std::endl;
      }
      glove.Carried = carried;
    }
}

// --- Revives and the fight -----------------------------------------------------------------------

void SandboxReferee::ReviveFallen() {
  const double now = GetTime().Now();
  TargetListPart* part = Part.Get();
  for (std::size_t i = 0; i < Enemies.size(); ++i) {
    BoxerHealthBehaviour* health = Enemies[i].Health;
    if (!health || !health->HasDied()) continue;
    WatchedEnemy& watched = enemies[i];
    Transform* head = HeadOf(Enemies[i]);
    if (watched.DeathTime < 0.0) {
      // The fallen are no target; the player picks another one, as an arena part would have it.
      watched.DeathTime = now;
      if (part && head) part->RemoveTarget(*head);
      if (PlayerBehaviour* player = Player.Get()) player->SetupTarget();
      continue;
    }
    if (now - watched.DeathTime < REVIVE_DELAY) continue;
    health->Revive();
    watched.DeathTime = -1.0;
    watched.Health = health->CurrentHealth();
    if (part && head) part->AddTarget(*head);
    Out() << "sandbox: revived " << Enemies[i].Root->Name() << std::endl;
  }
}

void SandboxReferee::FaceThePlayer() {
  const PlayerBehaviour* player = Player.Get();
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const RagdollBehaviour* ragdoll = boxer ? boxer->RagdollBehaviour.Get() : nullptr;
  Transform* head = ragdoll ? ragdoll->Head : nullptr;
  for (const BoxerParts& enemy : Enemies)
    if (enemy.Movement) enemy.Movement->SetTarget(head);
}

void SandboxReferee::RevivePlayer() {
  PlayerBehaviour* player = Player.Get();
  const BoxerBehaviour* boxer = player ? player->BoxerBehaviour.Get() : nullptr;
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  if (!health || !health->HasDied()) return;
  const double now = GetTime().Now();
  if (playerDeathTime < 0.0) {
    playerDeathTime = now;
    Out() << "sandbox: the player is down" << std::endl;
    return;
  }
  if (now - playerDeathTime < REVIVE_DELAY) return;
  player->Revive();
  playerDeathTime = -1.0;
  if (const BoxerHealthBehaviour* revived = boxer->BoxerHealthBehaviour.Get())
    playerHealth = revived->CurrentHealth();
  Out() << "sandbox: revived the player" << std::endl;
}

void SandboxReferee::StartFighting() {
  if (fighting || GetTime().Now() < FIGHT_DELAY) return;
  fighting = true;
  for (const EnemyBrain& brain : Brains) {
    if (brain.Brain) brain.Brain->SetEnabled(true);
    if (brain.Agent) brain.Agent->SetEnabled(true);
  }
  Out() << "sandbox: the enemies fight" << std::endl;
}

void SandboxReferee::OnFrame() {
  StartFighting();
  ReportHits();
  ReportHitsOnPlayer();
  ReviveFallen();
  RevivePlayer();
  FaceThePlayer();
}

// --- The arena -----------------------------------------------------------------------------------

namespace {

constexpr glm::vec4 kMat{0.38f, 0.78f, 0.8f, 1.f};
constexpr glm::vec4 kMatStripe{0.62f, 0.9f, 0.9f, 1.f};
constexpr glm::vec4 kSide{0.24f, 0.44f, 0.68f, 1.f};
constexpr glm::vec4 kPost{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kCap{1.f, 0.36f, 0.5f, 1.f};

constexpr float kArenaHalfWidth = 3.6f;  // x
constexpr float kArenaHalfDepth = 7.f;   // z
constexpr float kArenaDepth = 1.6f;      // how far the sides drop below the mat

std::shared_ptr<Material> Lit(const glm::vec4& color, float smoothness, const char* name) {
  return LitMaterial(color, smoothness, name);
}

SceneObject& Block(Scene& scene, const char* name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, const glm::vec3& position,
                   const glm::vec3& scale) {
  SceneObject& object = scene.CreateObject(name);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetLocalScale(scale);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.SharedMesh = mesh;
  renderer.SetSharedMaterials({material});
  return object;
}

// A raised mat on the "Floor" layer: walking stops at its edges, a knock-back can throw a boxer
// over them.
void BuildArena(Scene& scene) {
  auto cube = Mesh::Create(primitives::Box(), "Arena Box");
  auto post = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 14), "Post");
  auto cap = Mesh::Create(primitives::Sphere(0.5f, 14, 10), "Post Cap");
  SceneObject& floor = Block(scene, "Arena Floor", cube, Lit(kMat, 0.1f, "Arena Mat"),
                             {0.f, -kArenaDepth * 0.5f, 0.f},
                             {kArenaHalfWidth * 2.f, kArenaDepth, kArenaHalfDepth * 2.f});
  floor.SetLayer(scene.Layers().NameToLayer("Floor"));
  floor.AddComponent<BoxCollider>();
  Block(scene, "Arena Base", cube, Lit(kSide, 0.1f, "Arena Side"), {0.f, -kArenaDepth - 0.3f, 0.f},
        {kArenaHalfWidth * 2.f - 0.4f, 0.6f, kArenaHalfDepth * 2.f - 0.4f});
  // Stripes on the mat show how far a boxer slid.
  auto stripe = Lit(kMatStripe, 0.1f, "Arena Stripe");
  for (int i = -2; i <= 2; ++i)
    Block(scene, "Stripe", cube, stripe, {0.f, 0.005f, static_cast<float>(i) * 2.5f},
          {kArenaHalfWidth * 2.f - 0.6f, 0.01f, 0.1f});
  auto white = Lit(kPost, 0.4f, "Post");
  auto pink = Lit(kCap, 0.3f, "Post Cap");
  for (float x : {-kArenaHalfWidth + 0.2f, kArenaHalfWidth - 0.2f})
    for (float z : {-kArenaHalfDepth + 0.2f, kArenaHalfDepth - 0.2f}) {
      Block(scene, "Post", post, white, {x, 0.7f, z}, {0.22f, 1.4f, 0.22f});
      Block(scene, "Post Cap", cap, pink, {x, 1.45f, z}, glm::vec3(0.3f));
    }
}

// --- Boxers --------------------------------------------------------------------------------------

BoxerParts PlaceBoxer(Scene& scene, const ObjectTemplate& boxerTemplate, const char* name,
                      TargetListPart& part, const glm::vec3& feet, float yawDegrees,
                      bool initialize = true) {
  SceneObject& root = scene.Instantiate(boxerTemplate, feet, EulerDegrees({0.f, yawDegrees, 0.f}),
                                        &part.GetTransform());
  root.SetName(name);
  BoxerParts parts = FindBoxerParts(root);
  if (initialize) parts.Boxer->Initialize(&part);
  return parts;
}

// The sandbox stands outside any level, so the brain finds no level number to take its health
// and glove damage from: these stand in for level 1.
constexpr float kEnemyHealth = 100.f;
constexpr float kEnemyGloveDamage = 8.f;

EnemyBrainTuning SandboxBrainTuning() {
  EnemyBrainTuning tuning;
  // A blow pushes them back a little, so they stay within the player's reach.
  tuning.KnockbackMultiplier = 0.4f;
  return tuning;
}

EnemyBrain ArmEnemy(const BoxerParts& enemy, TargetListPart& part) {
  EnemyBrain brain = GiveEnemyBrain(enemy, SandboxBrainTuning());
  if (brain.Brain) brain.Brain->Initialize(part);
  // Off for the warm-up; the referee switches them on.
  if (brain.Brain) brain.Brain->SetEnabled(false);
  if (brain.Agent) brain.Agent->SetEnabled(false);
  enemy.Health->SetMaxHealth(kEnemyHealth);
  GlovesController* gloves = enemy.Boxer->GlovesController.Get();
  for (GloveLauncherBehaviour* launcher :
       {gloves ? gloves->LeftGloveLauncher.Get() : nullptr,
        gloves ? gloves->RightGloveLauncher.Get() : nullptr})
    if (GlovePropertiesBehaviour* properties =
            launcher ? launcher->GetGlovePropertiesBehaviour() : nullptr)
      properties->SetBaseDamage(kEnemyGloveDamage);
  return brain;
}

// --- The punching trap ---------------------------------------------------------------------------

// A punching trap at the left edge, its block swung toward the enemy the player aims at, and the
// pressure button near the player's start that sets it off.
constexpr glm::vec3 kTrapPosition{-1.8f, 0.f, 1.6f};
constexpr glm::vec3 kTrapButtonPosition{-2.2f, 0.f, -2.4f};
constexpr float kTrapBlockHeight = 1.4f;
constexpr float kTrapReach = 1.5f;  // how far the block shoots out
constexpr float kTrapDamage = 30.f;

std::shared_ptr<const AnimatorController> TrapAnimatorController() {
  auto punch = std::make_shared<AnimationClip>("Trap Punch", 0.45f, false);
  punch->AddPositionKey("Block", 0.f, glm::vec3(0.f))
      .AddPositionKey("Block", 0.08f, {0.f, 0.f, kTrapReach})
      .AddPositionKey("Block", 0.2f, {0.f, 0.f, kTrapReach})
      .AddPositionKey("Block", 0.45f, glm::vec3(0.f));
  auto controller = std::make_shared<AnimatorController>("Punch Trap");
  AnimatorLayer& layer = controller->AddLayer("Base");
  const int idle = layer.AddEmptyState("Idle");
  const int state = layer.AddClipState("Punch", punch);
  layer.AddTransition(state, idle).ExitAt(1.f).Fade(0.f);
  return controller;
}

std::shared_ptr<const AnimatorController> ButtonAnimatorController() {
  auto push = std::make_shared<AnimationClip>("Button Push", 0.5f, false);
  push->AddPositionKey("Cap", 0.f, glm::vec3(0.f))
      .AddPositionKey("Cap", 0.06f, {0.f, -0.07f, 0.f})
      .AddPositionKey("Cap", 0.35f, {0.f, -0.07f, 0.f})
      .AddPositionKey("Cap", 0.5f, glm::vec3(0.f));
  auto controller = std::make_shared<AnimatorController>("Punch Button");
  AnimatorLayer& layer = controller->AddLayer("Base");
  const int idle = layer.AddEmptyState("Idle");
  const int state = layer.AddClipState("Push", push);
  layer.AddTransition(state, idle).ExitAt(1.f).Fade(0.f);
  return controller;
}

struct SandboxTrap {
  GloveTrapController* Trap = nullptr;
  PunchButtonTrigger* Button = nullptr;
  PunchSouce* Block = nullptr;
};

SandboxTrap BuildTrap(Scene& scene, TargetListPart& part) {
  auto box = Mesh::Create(primitives::Box(), "Trap Box");
  auto disc = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 20), "Trap Disc");
  auto metal = Lit({0.3f, 0.32f, 0.38f, 1.f}, 0.5f, "Trap Metal");
  auto red = Lit(kCap, 0.4f, "Trap Red");
  SandboxTrap result;

  SceneObject& trap = scene.CreateObject("Punch Trap", &part.GetTransform());
  trap.GetTransform().SetPositionAndRotation(kTrapPosition, EulerDegrees({0.f, 90.f, 0.f}));
  auto place = [&](SceneObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& material, const glm::vec3& at,
                   const glm::vec3& scale) -> SceneObject& {
    SceneObject& object = scene.CreateObject(name, &parent.GetTransform());
    object.GetTransform().SetLocalPosition(at);
    SceneObject& look = scene.CreateObject("Mesh", &object.GetTransform());
    look.GetTransform().SetLocalScale(scale);
    auto& renderer = look.AddComponent<MeshRenderer>();
    renderer.SharedMesh = mesh;
    renderer.SetSharedMaterials({material});
    return object;
  };
  place(trap, "Post", disc, metal, {0.f, kTrapBlockHeight * 0.5f, -0.35f},
        {0.3f, kTrapBlockHeight, 0.3f});
  SceneObject& block =
      place(trap, "Block", box, red, {0.f, kTrapBlockHeight, 0.f}, {0.5f, 0.5f, 0.5f});
  block.SetLayer(scene.Layers().NameToLayer("Kinematic Environment"));
  auto& body = block.AddComponent<RigidBody>();
  body.SetKinematic(true);
  block.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
  result.Block = &block.AddComponent<PunchSouce>();
  result.Block->baseDamage = kTrapDamage;
  auto& animator = trap.AddComponent<Animator>();
  animator.SetController(TrapAnimatorController());
  result.Trap = &trap.AddComponent<GloveTrapController>();
  result.Trap->punchBlockAnimator = &animator;
  result.Trap->animatedRoot = &trap;
  result.Trap->rotateTowards = true;

  SceneObject& button = scene.CreateObject("Punch Button", &part.GetTransform());
  button.GetTransform().SetPosition(kTrapButtonPosition);
  place(button, "Base", disc, metal, {0.f, 0.03f, 0.f}, {1.f, 0.06f, 1.f});
  place(button, "Cap", disc, red, {0.f, 0.09f, 0.f}, {0.7f, 0.08f, 0.7f});
  auto& volume = button.AddComponent<BoxCollider>();
  volume.SetSize({0.9f, 0.4f, 0.9f});
  volume.SetCenter({0.f, 0.2f, 0.f});
  volume.SetTrigger(true);
  auto& buttonAnimator = button.AddComponent<Animator>();
  buttonAnimator.SetController(ButtonAnimatorController());
  result.Button = &button.AddComponent<PunchButtonTrigger>();
  result.Button->sbjAnimator = &buttonAnimator;
  result.Button->root = &button;
  result.Button->Triggered.Subscribe([trap = Ref<GloveTrapController>(result.Trap)] {
    if (GloveTrapController* t = trap.Get()) t->Punch();
  });
  return result;
}

}  // namespace

// --- The scene -----------------------------------------------------------------------------------

SandboxScene BuildSandboxScene(Scene& scene) {
  SandboxScene result;
  const ArenaSetUp arena = SetUpArenaScene(scene);
  BuildArena(scene);
  result.MainCamera = arena.MainCamera;
  result.Joystick = arena.Joystick;
  // The economy gives the player's health and punch damage; the level's settings turn on the
  // feel of a blow (the short hit freeze and the camera shake), as the validated switches do.
  SceneObject& managers = scene.CreateObject("Managers");
  managers.AddComponent<IncrementalManager>();
  auto& settings = managers.AddComponent<LevelController>();
  settings.UseCameraFreeze = true;
  settings.UseCameraShake = true;

  SetUpGlovesManager(scene);  // the kinds every boxer makes its gloves from
  const BoxerTemplates& templates = RegisterBoxerTemplates(scene);
  SceneObject& partObject = scene.CreateObject("Arena Part");
  auto& part = partObject.AddComponent<TargetListPart>();
  result.Part = &part;
  result.Player =
      PlaceBoxer(scene, templates.PlayerBoxer, "Player", part, {0.f, 0.f, -3.5f}, 0.f, false);
  auto& player = result.Player.Boxer->Object().AddComponent<PlayerBehaviour>();
  result.PlayerController = &player;
  part.Player = &player;
  // Enemy 1 starts straight ahead, 5 m out: the nearest target, in reach of every punch.
  result.Enemies.push_back(
      PlaceBoxer(scene, templates.EnemyBoxer, "Enemy 1", part, {0.f, 0.f, 1.5f}, 180.f, false));
  result.Enemies.push_back(
      PlaceBoxer(scene, templates.EnemyBoxer, "Enemy 2", part, {2.f, 0.f, 2.6f}, 180.f, false));
  result.Enemies.push_back(PlaceBoxer(scene, templates.BigEnemyBoxer, "Big Enemy", part,
                                      {-1.5f, 0.f, 5.f}, 180.f, false));
  for (const BoxerParts& enemy : result.Enemies) {
    ConfigureAsEnemy(scene, enemy, 100.f);
    result.Brains.push_back(ArmEnemy(enemy, part));
    if (Transform* head = HeadOf(enemy)) part.AddTarget(*head);
  }
  // As an arena part does it: the player after its enemies.
  player.Initialize(&part);
  const SandboxTrap trap = BuildTrap(scene, part);
  result.Trap = trap.Trap;
  result.TrapButton = trap.Button;
  // The part starts at once: the big enemy grows, the gloves go on, the player hears the joystick.
  part.OnPartStart.Raise();

  auto& referee = scene.CreateObject("Sandbox Referee").AddComponent<SandboxReferee>();
  referee.Player = &player;
  referee.Part = &part;
  referee.Enemies = result.Enemies;
  referee.Brains = result.Brains;
  referee.TrapBlock = trap.Block;
  result.Referee = &referee;
  return result;
}

}  // namespace sj
