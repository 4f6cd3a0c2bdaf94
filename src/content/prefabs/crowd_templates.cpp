#include "content/prefabs/crowd_templates.h"

#include <array>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "content/prefabs/materials.h"
#include "content/prefabs/colour_field.h"
#include "content/prefabs/skin_setters.h"
#include "game/boxers/movement_controller.h"
#include "game/enemies/crowds/crowd_fall_behaviour.h"
#include "game/enemies/crowds/simple_enemy_behaviour.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_layer.h"
#include "platform/animation/animator_parameter.h"
#include "platform/animation/animator_transition.h"
#include "platform/core/assets_directory.h"
#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/physics_world.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

// Sane values (assets/crowds/README.md).
constexpr DataRange<float> HEIGHT_RANGE{0.5f, 3.f};
constexpr DataRange<float> RADIUS_RANGE{0.1f, 1.f};
constexpr DataRange<float> SPEED_RANGE{0.1f, 30.f};
constexpr DataRange<float> MASS_RANGE{1.f, 500.f};
constexpr DataRange<float> KNOCK_RANGE{0.f, 50.f};
constexpr DataRange<float> DRAG_RANGE{0.f, 10.f};
constexpr DataRange<float> REST_RANGE{0.5f, 60.f};

// The figure is modelled 1.4 m tall and scaled to the tuning's height.
constexpr float kModelHeight = 1.4f;
constexpr const char* kRightHook = "RightHook";
constexpr const char* kFall = "Fall";

}  // namespace

CrowdFigureTuning ParseCrowdFigureTuning(std::string_view json, std::string_view source, Log& log) {
  CrowdFigureTuning tuning;
  DataReader reader(std::string(source), "the default kept");
  if (reader.Parse(json) && reader.Root().Object()) {
    const DataField root = reader.Root();
    root.KnownKeys({"height", "radius", "walkSpeed", "mass", "fallSpeedPerPower", "fallMaxSpeed",
                    "fallLift", "fallSpin", "fallDrag", "restSeconds", "colours", "note"});
    root["height"].Keep(tuning.Height, HEIGHT_RANGE);
    root["radius"].Keep(tuning.Radius, RADIUS_RANGE);
    root["walkSpeed"].Keep(tuning.WalkSpeed, SPEED_RANGE);
    root["mass"].Keep(tuning.Mass, MASS_RANGE);
    root["fallSpeedPerPower"].Keep(tuning.FallSpeedPerPower, KNOCK_RANGE);
    root["fallMaxSpeed"].Keep(tuning.FallMaxSpeed, KNOCK_RANGE);
    root["fallLift"].Keep(tuning.FallLift, KNOCK_RANGE);
    root["fallSpin"].Keep(tuning.FallSpin, KNOCK_RANGE);
    root["fallDrag"].Keep(tuning.FallDrag, DRAG_RANGE);
    root["restSeconds"].Keep(tuning.RestSeconds, REST_RANGE);
    const DataField colours = root["colours"];
    if (colours.Present() && colours.Object()) {
      colours.KnownKeys({"skin", "shorts", "gloves", "dead"});
      ColourOr(colours["skin"], tuning.Skin);
      ColourOr(colours["shorts"], tuning.Shorts);
      ColourOr(colours["gloves"], tuning.Gloves);
      ColourOr(colours["dead"], tuning.Dead);
    }
  }
  reader.LogTo(log);
  return tuning;
}

CrowdFigureTuning LoadCrowdFigureTuning(const std::filesystem::path& file, Log& log) {
  std::string problem;
  const auto text = ReadDataFile(file, problem);
  if (!text) {
    log.Error(Concat(DataFileName(file), ": ", problem, "; the crowd figure keeps its defaults"));
    return {};
  }
  return ParseCrowdFigureTuning(*text, DataFileName(file), log);
}

std::filesystem::path CrowdFigureFile() { return AssetsDirectory() / "crowds" / "crowd_figure.json"; }

namespace {

// --- Animation ---------------------------------------------------------------------------------

std::shared_ptr<AnimationClip> WalkClip() {
  auto clip = std::make_shared<AnimationClip>("CrowdWalk", 0.6f, true);
  for (float t : {0.f, 0.3f, 0.6f}) {
    const float swing = t == 0.3f ? -1.f : 1.f;
    clip->AddRotationKeyDegrees("LeftLeg", t, {28.f * swing, 0.f, 0.f});
    clip->AddRotationKeyDegrees("RightLeg", t, {-28.f * swing, 0.f, 0.f});
    clip->AddRotationKeyDegrees("LeftArm", t, {-70.f - 12.f * swing, 0.f, 0.f});
  }
  for (float t : {0.f, 0.15f, 0.3f, 0.45f, 0.6f}) {
    const bool up = t == 0.15f || t == 0.45f;
    clip->AddPositionKey("Body", t, {0.f, up ? 0.04f : 0.f, 0.f});
  }
  return clip;
}

std::shared_ptr<AnimationClip> GuardClip() {
  auto clip = std::make_shared<AnimationClip>("CrowdGuard", 1.f, true);
  clip->AddRotationKeyDegrees("RightArm", 0.f, {-70.f, 0.f, 0.f});
  return clip;
}

std::shared_ptr<AnimationClip> HookClip() {
  auto clip = std::make_shared<AnimationClip>("CrowdRightHook", 0.35f, false);
  clip->AddRotationKeyDegrees("RightArm", 0.f, {-70.f, 0.f, 0.f});
  clip->AddRotationKeyDegrees("RightArm", 0.12f, {-95.f, 40.f, 0.f});
  clip->AddRotationKeyDegrees("RightArm", 0.35f, {-70.f, 0.f, 0.f});
  return clip;
}

// Arms thrown up as it goes over; the tumble does the rest.
std::shared_ptr<AnimationClip> FallClip() {
  auto clip = std::make_shared<AnimationClip>("CrowdFall", 0.3f, false);
  for (const char* arm : {"LeftArm", "RightArm"}) {
    clip->AddRotationKeyDegrees(arm, 0.f, {-70.f, 0.f, 0.f});
    clip->AddRotationKeyDegrees(arm, 0.3f, {-160.f, 0.f, 0.f});
  }
  return clip;
}

std::shared_ptr<const AnimatorController> BuildController(Log& log) {
  auto controller = std::make_shared<AnimatorController>("Crowd Figure");
  controller->AddParameter(kRightHook, AnimatorParameterType::Trigger);
  controller->AddParameter(kFall, AnimatorParameterType::Trigger);
  AnimatorLayer& base = controller->AddLayer("Base");
  const int walk = base.AddClipState("Walk", WalkClip());
  const int fall = base.AddClipState("Fall", FallClip());
  base.DefaultState = walk;
  base.AddTransition(kAnyState, fall).OnTrigger(ParameterId(kFall)).Fade(0.05f);

  AnimatorLayer& arm = controller->AddLayer("RightArm");
  arm.Mask.push_back("RightArm");
  const int guard = arm.AddClipState("Guard", GuardClip());
  const int hook = arm.AddClipState(kRightHook, HookClip());
  arm.DefaultState = guard;
  arm.AddTransition(kAnyState, hook).OnTrigger(ParameterId(kRightHook)).Fade(0.05f).ToSelf();
  arm.AddTransition(hook, guard).ExitAt(1.f).Fade(0.1f);
  controller->Validate(log);
  return controller;
}

// --- The look ----------------------------------------------------------------------------------

struct CrowdAssets {
  CrowdFigureTuning Tuning;
  std::shared_ptr<Mesh> Ball = Mesh::Create(primitives::Sphere(0.5f, 10, 8), "Crowd Ball");
  std::shared_ptr<Mesh> Limb = Mesh::Create(primitives::Capsule(0.07f, 0.42f, 8, 2), "Crowd Limb");
  std::shared_ptr<Material> Skin, Shorts, Gloves, Dead;
  std::shared_ptr<Material> Eye = LitMaterial({0.08f, 0.08f, 0.12f, 1.f}, 0.8f, "Crowd Eye");
  std::shared_ptr<const AnimatorController> Controller;
  ObjectTemplate Figure;

  CrowdAssets(const CrowdFigureTuning& tuning, Log& log)
      : Tuning(tuning),
        Skin(LitMaterial(tuning.Skin, 0.3f, "Crowd Skin")),
        Shorts(LitMaterial(tuning.Shorts, 0.3f, "Crowd Shorts")),
        Gloves(LitMaterial(tuning.Gloves, 0.5f, "Crowd Gloves")),
        Dead(LitMaterial(tuning.Dead, 0.1f, "Crowd Dead")),
        Controller(BuildController(log)) {}
};

SceneObject& Child(SceneObject& parent, const char* name, const glm::vec3& at) {
  SceneObject& object = parent.GetScene().CreateObject(name, &parent.GetTransform());
  object.GetTransform().SetLocalPosition(at);
  object.SetLayer(parent.Layer());
  return object;
}

void Visual(SceneObject& parent, const std::shared_ptr<Mesh>& mesh,
            const std::shared_ptr<Material>& material, const glm::vec3& at, const glm::vec3& size) {
  SceneObject& object = Child(parent, "Visual", at);
  object.GetTransform().SetLocalScale(size);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.SharedMesh = mesh;
  renderer.SetSharedMaterials({material});
}

// A limb hangs from its joint along -y with a ball at its end (a glove or a shoe).
void Limb(SceneObject& body, const char* bone, const glm::vec3& joint, const CrowdAssets& assets,
          const std::shared_ptr<Material>& end, const glm::vec3& endSize) {
  SceneObject& limb = Child(body, bone, joint);
  Visual(limb, assets.Limb, assets.Skin, {0.f, -0.21f, 0.f}, glm::vec3(1.f));
  Visual(limb, assets.Ball, end, {0.f, -0.42f, 0.03f}, endSize);
}

// Bones: Body (the bobbing trunk) with Head, LeftArm and RightArm; LeftLeg and RightLeg at the
// hips. Arms are raised into a guard by the clips.
SceneObject& BuildModel(SceneObject& root, const CrowdAssets& assets) {
  SceneObject& model = Child(root, "Model", glm::vec3(0.f));
  model.GetTransform().SetLocalScale(glm::vec3(assets.Tuning.Height / kModelHeight));
  SceneObject& body = Child(model, "Body", glm::vec3(0.f));
  Visual(body, assets.Ball, assets.Shorts, {0.f, 0.56f, 0.f}, {0.42f, 0.3f, 0.32f});
  Visual(body, assets.Ball, assets.Skin, {0.f, 0.8f, 0.f}, {0.46f, 0.44f, 0.34f});
  SceneObject& head = Child(body, "Head", {0.f, 1.12f, 0.f});
  Visual(head, assets.Ball, assets.Skin, {0.f, 0.f, 0.f}, glm::vec3(0.34f));
  for (float side : {-1.f, 1.f})
    Visual(head, assets.Ball, assets.Eye, {0.065f * side, 0.03f, 0.15f}, {0.05f, 0.07f, 0.03f});
  Limb(body, "LeftArm", {-0.27f, 0.95f, 0.f}, assets, assets.Gloves, glm::vec3(0.2f));
  Limb(body, "RightArm", {0.27f, 0.95f, 0.f}, assets, assets.Gloves, glm::vec3(0.2f));
  Limb(model, "LeftLeg", {-0.1f, 0.48f, 0.f}, assets, assets.Shorts, {0.14f, 0.1f, 0.2f});
  Limb(model, "RightLeg", {0.1f, 0.48f, 0.f}, assets, assets.Shorts, {0.14f, 0.1f, 0.2f});
  auto& shadow = model.AddComponent<BlobShadow>();
  shadow.Radius = 0.35f;
  shadow.Opacity = 0.35f;
  shadow.FadeHeight = 2.f;
  return model;
}

void BuildFigure(SceneObject& root, const CrowdAssets& assets) {
  Scene& scene = root.GetScene();
  const LayerTable& layers = scene.Layers();
  const CrowdFigureTuning& tuning = assets.Tuning;
  root.SetLayer(layers.NameToLayer("SimpleEnemy"));

  auto& mover = root.AddComponent<CharacterMover>();
  mover.SetColliderHeight(tuning.Height);
  mover.SetColliderThickness(2.f * tuning.Radius);
  mover.SetColliderOffset({0.f, tuning.Height * 0.5f, 0.f});
  mover.SetGroundMask(layers.Mask({"Default", "Floor", "Environment", "Kinematic Environment"}));
  root.AddComponent<ScriptedCharacterInput>();  // a controller walks only with an input beside it
  auto& controller = root.AddComponent<MovementController>();
  controller.MovementSpeed = tuning.WalkSpeed;
  controller.GroundLayerMask = layers.Mask({"Floor"});

  SceneObject& model = BuildModel(root, assets);
  auto& animator = model.AddComponent<Animator>();
  animator.SetController(assets.Controller);
  SceneObject& hitTarget = Child(root, "Hit Target", {0.f, tuning.Height * 0.6f, 0.f});

  auto& fall = root.AddComponent<CrowdFallBehaviour>();
  fall.Model = &model;
  fall.Mover = &mover;
  fall.MovementController = &controller;
  const float scale = tuning.Height / kModelHeight;
  fall.BodySize = glm::vec3(0.5f, kModelHeight, 0.36f);  // in the model's own (scaled) units
  fall.BodyCentre = {0.f, kModelHeight * 0.5f, 0.f};
  fall.Mass = tuning.Mass;
  fall.SpeedPerPower = tuning.FallSpeedPerPower;
  fall.MaxSpeed = tuning.FallMaxSpeed;
  fall.Lift = tuning.FallLift;
  fall.Spin = tuning.FallSpin / scale;
  fall.Drag = tuning.FallDrag;
  fall.RestSeconds = tuning.RestSeconds;

  auto& figure = root.AddComponent<SimpleEnemyBehaviour>();
  figure.MovementController = &controller;
  figure.HitTarget = &hitTarget;
  figure.HitMaterial = assets.Dead;
  figure.BodyAnimator = &animator;
  figure.Fall = &fall;
  AddCrowdSkinSetters(root);
}

// Fallen figures lie on the floor and scenery and on each other; they no longer touch boxers,
// gloves or the figures still standing.
void SetUpDeadLayer(Scene& scene) {
  PhysicsWorld& world = PhysicsWorld::Of(scene);
  for (const char* other : {"Gloves", "Enemy Gloves", "Enemy", "Player", "Player Ragdoll",
                            "Enemy Ragdoll", "SimpleEnemy"})
    world.SetLayerCollision("Dead", other, false);
}

struct CrowdTemplateStore {
  std::unique_ptr<CrowdAssets> Assets;
};

}  // namespace

const ObjectTemplate& RegisterCrowdTemplates(Scene& scene, const CrowdFigureTuning& tuning) {
  CrowdTemplateStore& store = scene.PerScene<CrowdTemplateStore>();
  if (!store.Assets) {
    store.Assets = std::make_unique<CrowdAssets>(tuning, scene.GetLog());
    const CrowdAssets& assets = *store.Assets;
    store.Assets->Figure.Name = std::string(kCrowdFigureTemplate);
    store.Assets->Figure.Build = [&assets](SceneObject& root) { BuildFigure(root, assets); };
    SetUpDeadLayer(scene);
    scene.Templates().Register(store.Assets->Figure);
  }
  return store.Assets->Figure;
}

const ObjectTemplate& RegisterCrowdTemplates(Scene& scene) {
  CrowdTemplateStore& store = scene.PerScene<CrowdTemplateStore>();
  if (store.Assets) return store.Assets->Figure;
  return RegisterCrowdTemplates(scene, LoadCrowdFigureTuning(CrowdFigureFile(), scene.GetLog()));
}

}  // namespace sj
