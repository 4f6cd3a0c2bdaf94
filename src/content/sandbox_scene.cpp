#include "content/sandbox_scene.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/glove_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/camera_manager.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/boxers/third_person_camera_behaviour.h"
#include "game/core/level_part_behaviour.h"
#include "game/feedback/effects_manager.h"
#include "game/player/gloves_controller.h"
#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/camera_rig.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "platform/primitives.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/tween.h"
#include "platform/ui_canvas.h"
#include "platform/ui_system.h"
#include "platform/window_events.h"

namespace sj {

// --- Debug punch ---------------------------------------------------------------------------------

float DebugPunchBehaviour::GetDamage(float) {
  if (hasHit) return 0.f;
  hasHit = true;
  // Spent: it goes at the end of the frame, and the camera feels the blow as a glove's would.
  GetScene().Destroy(Object());
  if (EffectsManager* effects = EffectsManager::Instance(GetScene()))
    effects->CameraShake(ImpulseType::Medium);
  return Damage;
}

float DebugPunchBehaviour::GetTravelTime() const {
  return static_cast<float>(GetTime().Now() - launchTime);
}

void DebugPunchBehaviour::Launch(const glm::vec3& direction, float speed) {
  const float length = glm::length(direction);
  travelDirection = length > 0.f ? direction / length : glm::vec3(0.f, 0.f, 1.f);
  launchTime = GetTime().Now();
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetVelocity(travelDirection * speed);
}

void DebugPunchBehaviour::OnFrame() {
  if (GetTravelTime() > Lifetime) GetScene().Destroy(Object());
}

// --- Sandbox controls ----------------------------------------------------------------------------

namespace {

bool Standing(const BoxerParts& boxer) {
  return boxer.Health && !boxer.Health->HasDied() && boxer.Controller;
}

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0.f;
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.f);
}

// Null for a boxer without a ragdoll, so callers test the result before they add it to or remove
// it from the part's targets.
Transform* HeadOf(const BoxerParts& boxer) { return boxer.Ragdoll ? boxer.Ragdoll->Head : nullptr; }

}  // namespace

void SandboxControls::OnEnabled() {
  keyToken =
      GetWindowEvents(GetScene()).OnKey.Subscribe([this](const KeyEvent& key) { HandleKey(key); });
}

void SandboxControls::OnDisabled() {
  GetWindowEvents(GetScene()).OnKey.Unsubscribe(keyToken);
  keyToken = 0;
}

void SandboxControls::HandleKey(const KeyEvent& key) {
  const bool pressed = key.Phase == KeyPhase::Down;
  if (pressed) demo = false;  // a person is playing now
  switch (key.Key) {
    case KeyCode::Up:
    case KeyCode::W: up = pressed; break;
    case KeyCode::Down:
    case KeyCode::S: down = pressed; break;
    case KeyCode::Left:
    case KeyCode::A: left = pressed; break;
    case KeyCode::Right:
    case KeyCode::D: right = pressed; break;
    case KeyCode::K:
      if (pressed && !key.Repeat) KnockBackNearestEnemy();
      break;
    default: break;
  }
}

const BoxerParts* SandboxControls::NearestEnemy() const {
  if (!Player.Controller) return nullptr;
  const glm::vec3 from = Player.Controller->GetTransform().Position();
  const BoxerParts* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const BoxerParts& enemy : Enemies) {
    if (!Standing(enemy)) continue;
    const float distance = glm::distance(from, enemy.Controller->GetTransform().Position());
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = &enemy;
  }
  return best;
}

bool SandboxControls::KnockBackNearestEnemy() {
  const BoxerParts* enemy = NearestEnemy();
  Transform* pelvis = enemy && enemy->Ragdoll ? enemy->Ragdoll->PelvisRigidbody : nullptr;
  if (!enemy || !pelvis || !Player.Controller) return false;
  // The punch flies level from the player's side at the enemy's chest, above its pelvis.
  const float scale = enemy->Boxer->GetTransform().LossyScale().y;
  const glm::vec3 aim = pelvis->Position() + glm::vec3(0.f, CHEST_ABOVE_PELVIS * scale, 0.f);
  glm::vec3 direction = Flat(aim - Player.Controller->GetTransform().Position());
  if (direction == glm::vec3(0.f)) direction = {0.f, 0.f, 1.f};

  Scene& scene = GetScene();
  SceneObject& fist = scene.CreateObject("Debug Punch");
  fist.SetLayer(scene.Layers().NameToLayer("Gloves"));
  fist.GetTransform().SetPosition(aim - direction * PUNCH_START_DISTANCE);
  auto& body = fist.AddComponent<RigidBody>();
  body.SetMass(1.2f);
  body.SetUseGravity(false);
  body.SetContinuousCollision(true);
  fist.AddComponent<SphereCollider>().SetRadius(0.14f);
  auto& punch = fist.AddComponent<DebugPunchBehaviour>();
  punch.Launch(direction, PUNCH_SPEED);
  punches.push_back({&punch, enemy, false});
  return true;
}

void SandboxControls::Walk() {
  glm::vec2 input(float(right) - float(left), float(up) - float(down));
  MovementBehaviour* movement = Player.Movement;
  if (!movement || !Standing(Player)) return;
  if (input == glm::vec2(0.f)) {
    if (walking) movement->StopMoving();
    walking = false;
    return;
  }
  const Transform* view =
      Player.CameraPivot ? Player.CameraPivot->FollowCameraTransform() : nullptr;
  const glm::vec3 forward = Flat(view ? view->Forward() : glm::vec3(0.f, 0.f, 1.f));
  const glm::vec3 sideways = Flat(view ? view->Right() : glm::vec3(1.f, 0.f, 0.f));
  if (!walking) movement->StartMoving();
  walking = true;
  movement->SetWorldDirection(forward * input.y + sideways * input.x);
}

void SandboxControls::Aim() {
  const BoxerParts* enemy = NearestEnemy();
  Transform* head = enemy ? HeadOf(*enemy) : nullptr;
  if (Player.Movement) Player.Movement->SetTarget(head);
  if (Player.CameraPivot && head) Player.CameraPivot->SetTarget(head);
  Transform* playerHead = HeadOf(Player);
  for (const BoxerParts& other : Enemies)
    if (other.Movement) other.Movement->SetTarget(playerHead);
}

void SandboxControls::ReportHits() {
  std::ostream& out = output ? *output : std::cout;
  for (Punch& punch : punches) {
    DebugPunchBehaviour* source = punch.Source.Get();
    const bool hit = punch.Reported || (source ? source->HasHit() : false);
    // A spent punch is gone by the next frame; the hit was marked before that.
    if (punch.Reported || !hit) continue;
    punch.Reported = true;
    ++hitsLanded;
    const BoxerHealthBehaviour* health = punch.Target->Health;
    out << "sandbox: hit " << punch.Target->Root->Name() << " damage=" << source->Damage
        << " health=" << health->CurrentHealth() << "/" << health->MaxHealth()
        << (health->HasDied() ? " down" : "") << std::endl;
  }
  std::erase_if(punches, [](const Punch& p) { return p.Reported || !p.Source; });
}

void SandboxControls::ReviveFallen() {
  const double now = GetTime().Now();
  deathTimes.resize(Enemies.size(), -1.0);
  for (std::size_t i = 0; i < Enemies.size(); ++i) {
    BoxerHealthBehaviour* health = Enemies[i].Health;
    if (!health) continue;
    if (!health->HasDied()) {
      deathTimes[i] = -1.0;
      continue;
    }
    if (deathTimes[i] < 0.0) deathTimes[i] = now;
    if (now - deathTimes[i] < REVIVE_DELAY) continue;
    health->Revive();
    std::ostream& out = output ? *output : std::cout;
    out << "sandbox: revived " << Enemies[i].Root->Name() << std::endl;
  }
}

void SandboxControls::OnFrame() {
  const long long frame = GetTime().FrameCount();
  if (demo && DemoFirstFrame >= 0 && frame >= DemoFirstFrame && DemoPeriodFrames > 0 &&
      (frame - DemoFirstFrame) % DemoPeriodFrames == 0)
    KnockBackNearestEnemy();
  Walk();
  Aim();
  ReportHits();
  ReviveFallen();
}

// --- The arena -----------------------------------------------------------------------------------

namespace {

constexpr glm::vec4 kSkyTop{0.33f, 0.56f, 0.98f, 1.f};
constexpr glm::vec4 kSkyBottom{1.f, 0.82f, 0.76f, 1.f};
constexpr glm::vec4 kMat{0.38f, 0.78f, 0.8f, 1.f};
constexpr glm::vec4 kMatStripe{0.62f, 0.9f, 0.9f, 1.f};
constexpr glm::vec4 kSide{0.24f, 0.44f, 0.68f, 1.f};
constexpr glm::vec4 kPost{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kCap{1.f, 0.36f, 0.5f, 1.f};

constexpr float kArenaHalfWidth = 3.6f;  // x
constexpr float kArenaHalfDepth = 7.f;   // z
constexpr float kArenaDepth = 1.6f;      // how far the sides drop below the mat

std::shared_ptr<Material> Lit(const glm::vec4& color, float smoothness, const char* name) {
  auto material = Material::Create(shaders::kLit, color);
  material->SetFloat(properties::kSmoothness, smoothness);
  material->Name = name;
  return material;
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

void BuildLook(Scene& scene) {
  RenderSettings& settings = GetRenderSettings(scene);
  settings.FogEnabled = true;
  settings.FogColor = glm::mix(kSkyBottom, kSkyTop, 0.55f);
  settings.FogStart = 16.f;
  settings.FogEnd = 45.f;
  settings.AmbientColor = {0.54f, 0.56f, 0.68f, 1.f};
  settings.AmbientGroundColor = {0.52f, 0.42f, 0.46f, 1.f};
  settings.RimStrength = 0.28f;
  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(LookRotation(glm::normalize(glm::vec3(-0.45f, -0.85f, 0.5f))));
  auto& light = sun.AddComponent<Light>();
  light.Intensity = 0.56f;
}

// A raised mat on the "Floor" layer: walking stops at its edges, a knock-back can throw a boxer
// over them.
void BuildArena(Scene& scene) {
  auto cube = Mesh::Create(primitives::Box(), "Arena Box");
  auto post = Mesh::Create(primitives::Cylinder(0.5f, 1.f, 14), "Post");
  auto cap = Mesh::Create(primitives::Sphere(0.5f, 14, 10), "Post Cap");
  // The centre lies at half the depth below zero, -0.8 for a height of 1.6, which puts the walking
  // surface at y = 0. Boxers, posts and trap are placed against that height. The mat measures 7.2
  // by 14.
  SceneObject& floor = Block(scene, "Arena Floor", cube, Lit(kMat, 0.1f, "Arena Mat"),
                             {0.f, -kArenaDepth * 0.5f, 0.f},
                             {kArenaHalfWidth * 2.f, kArenaDepth, kArenaHalfDepth * 2.f});
  floor.SetLayer(scene.Layers().NameToLayer("Floor"));
  // The only collider in the arena's own geometry; base, stripes, posts and caps are just drawn.
  floor.AddComponent<BoxCollider>();
  Block(scene, "Arena Base", cube, Lit(kSide, 0.1f, "Arena Side"), {0.f, -kArenaDepth - 0.3f, 0.f},
        {kArenaHalfWidth * 2.f - 0.4f, 0.6f, kArenaHalfDepth * 2.f - 0.4f});
  // Stripes on the mat show how far a boxer slid.
  auto stripe = Lit(kMatStripe, 0.1f, "Arena Stripe");
  // Stripes at z = -5, -2.5, 0, 2.5 and 5. They are 0.01 thick and centred at 0.005, so their top
  // lies just above the mat and does not flicker against it.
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

Camera& BuildMainCamera(Scene& scene) {
  SceneObject& object = scene.CreateObject("Main Camera");
  object.GetTransform().SetPosition({0.f, 6.f, -11.f});
  object.GetTransform().LookAt({0.f, 1.f, 1.f});
  auto& camera = object.AddComponent<Camera>();
  camera.FieldOfView = 52.f;
  camera.NearClip = 0.3f;
  camera.FarClip = 120.f;
  camera.UseGradient = true;
  camera.GradientTop = kSkyTop;
  camera.GradientBottom = kSkyBottom;
  camera.BackgroundColor = kSkyBottom;
  auto& brain = object.AddComponent<CameraBrain>();
  brain.DefaultBlendTime = 0.f;
  object.AddComponent<CameraImpulseListener>();
  return camera;
}

// The templates the pop-ups are made from live as long as the scene.
struct SandboxPopUpTemplates {
  ObjectTemplate Standard =
      TextPopUpTemplate("Damage Pop-up", {.UpDistance = 150.f, .PunchScale = 0.4f, .Duration = 1.f},
                        80.f, {1.f, 0.95f, 0.35f, 1.f});
  ObjectTemplate Big = TextPopUpTemplate("Big Pop-up", {}, 140.f);
};

void BuildFeedback(Scene& scene, Camera& camera) {
  UiSystem::Ensure(scene);
  SceneObject& screen = scene.CreateObject("Pop-up Screen");
  auto& canvas = screen.AddComponent<UiCanvas>();
  canvas.SortOrder = 20;
  SceneObject& content = scene.CreateObject("Content", &screen.GetTransform());
  EnsureUiRect(content).Stretch();

  auto& cameras = scene.CreateObject("Camera Manager").AddComponent<CameraManager>();
  cameras.ActiveCamera = &camera;
  auto& popUps = scene.CreateObject("Pop-up Manager").AddComponent<PopUpManager>();
  popUps.TextPopUpController().SetDefaultContainer(&content.GetTransform());
  const SandboxPopUpTemplates& templates = scene.PerScene<SandboxPopUpTemplates>();
  popUps.TextPopUpController().SetDefaultTextPopUpTemplate(&templates.Standard);

  SceneObject& effectsObject = scene.CreateObject("Effects Manager");
  auto& source = effectsObject.AddComponent<CameraImpulseSource>();
  auto& effects = effectsObject.AddComponent<EffectsManager>();
  effects.SetTextPopUpTemplates(&templates.Standard, &templates.Big);
  effects.ImpulseController().SetImpulseSource(&source);
  effects.ImpulseController().LoadStandardSignals(scene.GetLog());
}

BoxerParts PlaceBoxer(Scene& scene, const ObjectTemplate& boxerTemplate, const char* name,
                      LevelPartBehaviour& part, const glm::vec3& feet, float yawDegrees) {
  SceneObject& root = scene.Instantiate(boxerTemplate, feet, EulerDegrees({0.f, yawDegrees, 0.f}),
                                        &part.GetTransform());
  root.SetName(name);
  BoxerParts parts = FindBoxerParts(root);
  parts.Boxer->Initialize(&part);
  return parts;
}

// What the enemy brain and the player controller will do when they are made; the sandbox
// stands in for them.
void ConfigureAsEnemy(Scene& scene, const BoxerParts& enemy) {
  enemy.Health->DamageLayerMask = scene.Layers().Mask({"Gloves"});
  enemy.Health->SetMaxHealth(100.f);
  enemy.Health->MakeVisible(true);
  enemy.Movement->SetKnockbackMultiplier(1.f);
  if (GlovesController* gloves = enemy.Boxer->GlovesController.Get())
    gloves->SetGlovesLayer(scene.Layers().NameToLayer("Enemy Gloves"));
}

void ConfigureAsPlayer(Scene& scene, const BoxerParts& player) {
  player.Health->DamageLayerMask = scene.Layers().Mask({"Enemy Gloves"});
  player.Health->SetMaxHealth(100.f);
  player.Health->MakeVisible(false);
  if (GlovesController* gloves = player.Boxer->GlovesController.Get())
    gloves->SetGlovesLayer(scene.Layers().NameToLayer("Gloves"));
}

}  // namespace

SandboxScene BuildSandboxScene(Scene& scene) {
  SandboxScene result;
  scene.GetTime().SetTargetFrameRate(60);
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  AnimationSystem::Of(scene);
  TweenRunner::Of(scene);
  CameraRig::Of(scene);
  // Gloves strike the ragdolls' body parts and pass through the movers' capsules around them.
  world.SetLayerCollision("Gloves", "Enemy", false);
  world.SetLayerCollision("Enemy Gloves", "Player", false);

  BuildLook(scene);
  BuildArena(scene);
  Camera& camera = BuildMainCamera(scene);
  result.MainCamera = &camera;
  BuildFeedback(scene, camera);

  SetUpGlovesManager(scene);  // the kinds every boxer makes its gloves from
  const BoxerTemplates& templates = RegisterBoxerTemplates(scene);
  SceneObject& partObject = scene.CreateObject("Arena Part");
  auto& part = partObject.AddComponent<LevelPartBehaviour>();
  result.Part = &part;
  result.Player = PlaceBoxer(scene, templates.PlayerBoxer, "Player", part, {0.f, 0.f, -3.5f}, 0.f);
  result.Enemies.push_back(
      PlaceBoxer(scene, templates.EnemyBoxer, "Enemy 1", part, {-1.3f, 0.f, 0.8f}, 180.f));
  result.Enemies.push_back(
      PlaceBoxer(scene, templates.EnemyBoxer, "Enemy 2", part, {1.4f, 0.f, 1.4f}, 180.f));
  result.Enemies.push_back(
      PlaceBoxer(scene, templates.BigEnemyBoxer, "Big Enemy", part, {0.f, 0.f, 4.6f}, 180.f));
  ConfigureAsPlayer(scene, result.Player);
  for (const BoxerParts& enemy : result.Enemies) ConfigureAsEnemy(scene, enemy);
  // The part starts at once: the big enemy grows and the gloves go on.
  part.OnPartStart.Raise();

  auto& controls = scene.CreateObject("Sandbox Controls").AddComponent<SandboxControls>();
  controls.Player = result.Player;
  controls.Enemies = result.Enemies;
  result.Controls = &controls;
  return result;
}

}  // namespace sj
