#include "content/scenes/arena_setup.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/scenes/main_camera.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/movement_behaviour.h"
#include "game/camera/camera_manager.h"
#include "game/feedback/effects_manager.h"
#include "game/screens/pop_up_manager.h"
#include "game/screens/text_pop_up.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/tween_runner.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/camera_impulse_source.h"
#include "platform/render/camera_rig.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace sj {

namespace {

// Gloves strike the other side's ragdolls and pass through the movers' capsules around them
// and through their own boxer. Props at rest are scenery the movers bump into, but a ragdoll's
// flailing limbs neither nudge them nor trip on them; once punched (on "Environment") they hit
// everything. Debris falls onto the floor and the scenery and gets in nobody's way.
void SetUpLayers(Scene& scene) {
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  world.SetLayerCollision("Pushable", "Player Ragdoll", false);
  world.SetLayerCollision("Pushable", "Enemy Ragdoll", false);
  for (const char* other : {"Gloves", "Enemy Gloves", "Player", "Enemy", "Player Ragdoll",
                            "Enemy Ragdoll", "Kinematic Environment", "SimpleEnemy", "Debris"})
    world.SetLayerCollision("Debris", other, false);
  world.SetLayerCollision("Gloves", "Enemy", false);
  world.SetLayerCollision("Gloves", "Player", false);
  world.SetLayerCollision("Gloves", "Player Ragdoll", false);
  world.SetLayerCollision("Enemy Gloves", "Player", false);
  world.SetLayerCollision("Enemy Gloves", "Enemy", false);
  world.SetLayerCollision("Enemy Gloves", "Enemy Ragdoll", false);
}

void BuildLook(Scene& scene) {
  RenderSettings& settings = GetRenderSettings(scene);
  settings.FogEnabled = true;
  settings.FogColor = glm::mix(SKY_BOTTOM, SKY_TOP, 0.55f);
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

// The templates the pop-ups are made from live as long as the scene.
struct ArenaPopUpTemplates {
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
  const ArenaPopUpTemplates& templates = scene.PerScene<ArenaPopUpTemplates>();
  popUps.TextPopUpController().SetDefaultTextPopUpTemplate(&templates.Standard);

  SceneObject& effectsObject = scene.CreateObject("Effects Manager");
  auto& source = effectsObject.AddComponent<CameraImpulseSource>();
  auto& effects = effectsObject.AddComponent<EffectsManager>();
  effects.SetTextPopUpTemplates(&templates.Standard, &templates.Big);
  effects.ImpulseController().SetImpulseSource(&source);
  effects.ImpulseController().LoadStandardSignals(scene.GetLog());
}

// The level's joystick over the lower half of the screen; it floats to where the finger lands.
Joystick& BuildJoystick(Scene& scene) {
  SceneObject& canvasObject = scene.CreateObject("Joystick Canvas");
  auto& canvas = canvasObject.AddComponent<UiCanvas>();
  canvas.SortOrder = 10;
  auto& joystick = CreateJoystick<Joystick>(scene, canvas.GetTransform());
  joystick.SetMode(JoystickMode::Floating);
  return joystick;
}

}  // namespace

ArenaSetUp SetUpArenaScene(Scene& scene) {
  scene.GetTime().SetTargetFrameRate(60);
  AnimationSystem::Of(scene);
  TweenRunner::Of(scene);
  CameraRig::Of(scene);
  SetUpLayers(scene);
  BuildLook(scene);
  ArenaSetUp result;
  result.MainCamera = &BuildMainCamera(scene);
  BuildFeedback(scene, *result.MainCamera);
  result.Joystick = &BuildJoystick(scene);
  return result;
}

}  // namespace sj
