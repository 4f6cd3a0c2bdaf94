#include "content/prefabs/glove_templates.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/prefabs/arm_mesh.h"
#include "content/prefabs/skin_setters.h"
#include "game/boxers/spline_force_movement_behaviour.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour.h"
#include "game/boxers/gloves/glove_arm_spline_behaviour_new.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/gloves_manager.h"
#include "game/boxers/gloves/mesh_stretch_utility.h"
#include "game/boxers/gloves/spline_mesh_stretch_adaptor.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/primitives.h"
#include "platform/physics/ragdoll.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"
#include "platform/render/spline_mesh.h"
#include "platform/render/trail_renderer.h"

namespace sj {
namespace {

// The built-in regular gloves: the same numbers as assets/gloves/regular_gloves.json (see the
// README there for why).
constexpr float kRegularK = 2.5f;
constexpr float kRegularInitialVelocity = 30.f;
constexpr float kArmRadius = 0.07f;

std::shared_ptr<Material> Lit(const glm::vec4& color, float smoothness, std::string name) {
  auto material = Material::Create(shaders::kLit, color);
  material->SetFloat(properties::kSmoothness, smoothness);
  material->Name = std::move(name);
  return material;
}

std::shared_ptr<Material> ParticlesMaterial(std::string name) {
  auto material = Material::Create(shaders::kParticles, glm::vec4(1.f));
  material->Blend = BlendMode::Additive;
  material->Name = std::move(name);
  return material;
}

// What every glove of the scene shares: meshes and materials.
struct GloveAssets {
  std::shared_ptr<Mesh> Glove = Mesh::Create(primitives::Glove(kGloveMeshSize), "Glove");
  std::shared_ptr<Mesh> Arm = Mesh::Create(BuildArmMesh(), "Stretching Arm");
  std::shared_ptr<Material> RegularMitt = Lit({0.92f, 0.12f, 0.14f, 1.f}, 0.6f, "Glove Mitt");
  std::shared_ptr<Material> IceMitt = Lit({0.62f, 0.86f, 1.f, 1.f}, 0.8f, "Ice Glove Mitt");
  std::shared_ptr<Material> Cuff = Lit({1.f, 1.f, 1.f, 1.f}, 0.3f, "Glove Cuff");
  std::shared_ptr<Material> ArmSkin = Lit({0.95f, 0.75f, 0.6f, 1.f}, 0.35f, "Arm Skin");
  std::shared_ptr<Material> Sparks = ParticlesMaterial("Glove Sparks");
};

struct GloveTemplateStore {
  std::unique_ptr<GloveAssets> Assets;
  std::unique_ptr<GloveTemplates> Templates;
  std::shared_ptr<const GloveProperties> BuiltIn;
};

SceneObject& Child(SceneObject& parent, std::string name, const glm::vec3& at = glm::vec3(0.f)) {
  SceneObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
  child.GetTransform().SetLocalPosition(at);
  return child;
}

struct SplinePoints {
  Spline* Path = nullptr;
  SceneObject* Start = nullptr;
  SceneObject* Middle = nullptr;
  SceneObject* End = nullptr;
};

SplinePoints ThreePointSpline(SceneObject& parent, std::string name) {
  SplinePoints points;
  SceneObject& path = Child(parent, std::move(name));
  points.Start = &Child(path, "SplineStart");
  points.Middle = &Child(path, "SplineMiddle", {0.f, 0.f, 0.5f});
  points.End = &Child(path, "SplineEnd", {0.f, 0.f, 1.f});
  points.Path = &path.AddComponent<Spline>();
  return points;
}

// The first arm: a tube along its own three-point spline, shown only during a throw.
GloveArmSplineBehaviour& BuildTubeArm(SceneObject& glove, const GloveAssets& assets) {
  SceneObject& arm = Child(glove, "Arm");
  auto& behaviour = arm.AddComponent<GloveArmSplineBehaviour>();
  const SplinePoints points = ThreePointSpline(arm, "Arm Spline");
  behaviour.SplineStart = points.Start;
  behaviour.SplineMiddle = points.Middle;
  behaviour.SplineEnd = points.End;
  SceneObject& tubeObject = Child(arm, "Tube");
  auto& tube = tubeObject.AddComponent<SplineTubeMesh>();
  tube.Path = Ref<Spline>(points.Path);
  tube.CrossSection.Sides = 10;
  tube.CrossSection.Radius = kArmRadius;
  tube.Extrusion.LengthSegments = 24;
  SceneObject& meshParent = Child(tubeObject, "MeshParent");
  SceneObject& meshObject = Child(meshParent, "Tube Mesh");
  auto& renderer = meshObject.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterials({assets.ArmSkin, assets.ArmSkin, assets.ArmSkin});
  tube.Output = Ref<MeshRenderer>(&renderer);
  behaviour.MeshParent = &meshParent;
  arm.SetActive(false);
  return behaviour;
}

// The second arm: the arm mesh bent along its spline, resting on the arm's bones between throws.
GloveArmSplineBehaviourNew& BuildBentArm(SceneObject& glove, const GloveAssets& assets) {
  SceneObject& arm = Child(glove, "ArmNew");
  auto& behaviour = arm.AddComponent<GloveArmSplineBehaviourNew>();
  const SplinePoints points = ThreePointSpline(arm, "Arm Spline");
  behaviour.SplineStart = points.Start;
  behaviour.SplineMiddle = points.Middle;
  behaviour.SplineEnd = points.End;
  SceneObject& meshObject = Child(arm, "Arm Mesh");
  auto& renderer = meshObject.AddComponent<MeshRenderer>(assets.Arm, assets.ArmSkin);
  auto& stretcher = meshObject.AddComponent<MeshStretchUtility>();
  stretcher.SetAxisIndex(1);
  stretcher.SetResolution(16);
  meshObject.AddComponent<SplineMeshStretchAdaptor>().SetSpline(points.Path);
  behaviour.SetArm(&stretcher);
  behaviour.SetMeshRenderer(&renderer);
  arm.SetActive(false);
  return behaviour;
}

void BuildGlove(SceneObject& root, bool left, const std::shared_ptr<Material>& mitt,
                const GloveAssets& assets) {
  Scene& scene = root.GetScene();
  root.SetLayer(scene.Layers().NameToLayer("Gloves"));

  auto& body = root.AddComponent<RigidBody>();
  body.SetMass(kGloveMass);
  auto& prop = root.AddComponent<Prop>();
  // The fist points down the forearm (the hand's -Y).
  prop.HeldRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f));
  auto& mover = root.AddComponent<SplineForceMovementBehaviour>();
  auto& launcher = root.AddComponent<GloveLauncherBehaviour>();
  root.AddComponent<GlovePropertiesBehaviour>();

  SceneObject& collider = Child(root, "Collider", {0.f, 0.f, 0.04f});
  collider.SetLayer(root.Layer());
  auto& sphere = collider.AddComponent<SphereCollider>();
  sphere.SetRadius(kGloveColliderRadius);
  sphere.SetMaterial({.Friction = 0.f, .Bounciness = 0.f});

  // The mesh is a right glove; the left one is its mirror image.
  SceneObject& mesh = Child(root, "GloveMesh");
  mesh.GetTransform().SetLocalScale({left ? -1.f : 1.f, 1.f, 1.f});
  auto& renderer = mesh.AddComponent<MeshRenderer>();
  renderer.SharedMesh = assets.Glove;
  renderer.SetSharedMaterials({mitt, assets.Cuff});
  launcher.GloveMesh = Ref<MeshRenderer>(&renderer);
  launcher.Prop = Ref<Prop>(&prop);

  const SplinePoints path = ThreePointSpline(root, "Spline");
  path.Path->GetTransform().SetLocalScale(glm::vec3(kGlovePathScale));
  mover.Spline = Ref<Spline>(path.Path);
  launcher.Spline = Ref<Spline>(path.Path);
  launcher.SplineStart = path.Start;
  launcher.SplineMiddle = path.Middle;
  launcher.SplineEnd = path.End;
  launcher.armGenerator = &BuildTubeArm(root, assets);
  launcher.armGeneratorNew = &BuildBentArm(root, assets);
  AddGloveSkinSetters(root);
}

// --- Effects -----------------------------------------------------------------------------------

Gradient Fade(const glm::vec4& from, const glm::vec4& to) {
  return Gradient({{from, 0.f}, {to, 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
}

ParticleSystem& Particles(SceneObject& root, const GloveAssets& assets) {
  auto& system = root.AddComponent<ParticleSystem>();
  system.PlayOnAwake = false;
  system.SetSharedMaterial(assets.Sparks);
  system.SortingOrder = 2;
  return system;
}

void BuildHitSparks(SceneObject& root, const GloveAssets& assets, const glm::vec4& hot,
                    const glm::vec4& cool) {
  ParticleSystem& sparks = Particles(root, assets);
  sparks.Looping = false;
  sparks.Duration = 0.1f;
  sparks.RateOverTime = 0.f;
  sparks.Bursts = {{0.f, 18, 1, 1.f}};
  sparks.Shape = ParticleShape::Sphere;
  sparks.ShapeRadius = 0.05f;
  sparks.StartSpeed = {2.5f, 6.f};
  sparks.StartLifetime = {0.2f, 0.45f};
  sparks.StartSize = {0.12f, 0.28f};
  sparks.Drag = 3.f;
  sparks.ColorMode = StartColorMode::RandomBetweenTwoColors;
  sparks.StartColor = hot;
  sparks.StartColorMax = cool;
  sparks.SizeOverLifetimeEnabled = true;
  sparks.SizeOverLifetime = FloatCurve{{0.f, 1.f}, {1.f, 0.f}};
}

void BuildTrail(SceneObject& root, const glm::vec4& color, float width, float seconds) {
  auto& trail = root.AddComponent<TrailRenderer>();
  trail.Time = seconds;
  trail.StartWidth = width;
  trail.EndWidth = 0.f;
  trail.ColorGradient = Fade(color, color);
  trail.Emitting = false;
}

void BuildSparkle(SceneObject& root, const GloveAssets& assets, const glm::vec4& color, float rate,
                  bool looping) {
  ParticleSystem& sparkle = Particles(root, assets);
  sparkle.Looping = looping;
  sparkle.Duration = looping ? 1.f : 0.15f;
  sparkle.RateOverTime = rate;
  if (!looping) sparkle.Bursts = {{0.f, 24, 1, 1.f}};
  sparkle.Shape = ParticleShape::Sphere;
  sparkle.ShapeRadius = 0.12f;
  sparkle.StartSpeed = looping ? FloatRange{0.1f, 0.4f} : FloatRange{2.f, 4.f};
  sparkle.StartLifetime = {0.3f, 0.6f};
  sparkle.StartSize = {0.05f, 0.12f};
  sparkle.StartColor = color;
  sparkle.ColorOverLifetimeEnabled = true;
  sparkle.ColorOverLifetime = Fade(glm::vec4(1.f), glm::vec4(1.f));
}

ObjectTemplate Effect(std::string name, std::function<void(SceneObject&)> build) {
  return ObjectTemplate{std::move(name), std::move(build)};
}

std::unique_ptr<GloveTemplates> MakeTemplates(const GloveAssets& assets) {
  const glm::vec4 gold{1.f, 0.85f, 0.3f, 1.f};
  const glm::vec4 white{1.f, 1.f, 1.f, 0.8f};
  const glm::vec4 frost{0.7f, 0.9f, 1.f, 0.9f};
  auto glove = [&assets](std::string_view name, bool left, std::shared_ptr<Material> mitt) {
    return ObjectTemplate{std::string(name), [left, mitt, &assets](SceneObject& root) {
                            BuildGlove(root, left, mitt, assets);
                          }};
  };
  return std::make_unique<GloveTemplates>(GloveTemplates{
      glove(kLeftGloveTemplate, true, assets.RegularMitt),
      glove(kRightGloveTemplate, false, assets.RegularMitt),
      glove(kLeftIceGloveTemplate, true, assets.IceMitt),
      glove(kRightIceGloveTemplate, false, assets.IceMitt),
      Effect("GloveHitParticles",
             [&assets](SceneObject& r) {
               BuildHitSparks(r, assets, {1.f, 0.95f, 0.6f, 1.f}, {1.f, 0.5f, 0.2f, 1.f});
               AddGloveEffectSkinSetters(r);
             }),
      Effect("GloveTrail", [white](SceneObject& r) { BuildTrail(r, white, 0.22f, 0.18f); AddGloveEffectSkinSetters(r); }),
      Effect("GlovePerfectTrail",
             [&assets, gold](SceneObject& r) {
               BuildTrail(r, gold, 0.34f, 0.3f);
               BuildSparkle(r, assets, gold, 40.f, true);
               AddGloveEffectSkinSetters(r, GloveEffectLook::Perfect);
             }),
      Effect("GlovePerfectLaunchParticles",
             [&assets, gold](SceneObject& r) {
               BuildSparkle(r, assets, gold, 0.f, false);
               AddGloveEffectSkinSetters(r, GloveEffectLook::Perfect);
             }),
      Effect("IceGloveHitParticles",
             [&assets](SceneObject& r) {
               BuildHitSparks(r, assets, {0.9f, 0.97f, 1.f, 1.f}, {0.4f, 0.75f, 1.f, 1.f});
               AddGloveEffectSkinSetters(r, GloveEffectLook::Ice);
             }),
      Effect("IceGloveTrail",
             [frost](SceneObject& r) {
               BuildTrail(r, frost, 0.24f, 0.22f);
               AddGloveEffectSkinSetters(r, GloveEffectLook::Ice);
             }),
      Effect("IceGloveIdleTrail",
             [&assets, frost](SceneObject& r) {
               BuildSparkle(r, assets, frost, 6.f, true);
               AddGloveEffectSkinSetters(r, GloveEffectLook::Ice);
             }),
  });
}

GloveTemplateStore& Store(Scene& scene) { return scene.PerScene<GloveTemplateStore>(); }

}  // namespace

const GloveTemplates& RegisterGloveTemplates(Scene& scene) {
  GloveTemplateStore& store = Store(scene);
  if (!store.Templates) {
    store.Assets = std::make_unique<GloveAssets>();
    store.Templates = MakeTemplates(*store.Assets);
  }
  const GloveTemplates& t = *store.Templates;
  for (const ObjectTemplate* each :
       {&t.LeftGlove, &t.RightGlove, &t.LeftIceGlove, &t.RightIceGlove, &t.HitParticles, &t.Trail,
        &t.PerfectTrail, &t.PerfectLaunchParticles, &t.IceHitParticles, &t.IceTrail,
        &t.IceIdleTrail})
    scene.Templates().Register(*each);
  return t;
}

std::shared_ptr<const GloveProperties> BuiltInRegularGloves(Scene& scene) {
  const GloveTemplates& t = RegisterGloveTemplates(scene);
  GloveTemplateStore& store = Store(scene);
  if (store.BuiltIn) return store.BuiltIn;
  auto kind = std::make_shared<GloveProperties>();
  kind->Name = "RegularGloves";
  kind->LeftGloveTemplate = &t.LeftGlove;
  kind->RightGloveTemplate = &t.RightGlove;
  kind->MinDamagePercantage = 0.8f;
  kind->MaxDamagePercantage = 1.2f;
  kind->K = kRegularK;
  kind->InitialVelocity = kRegularInitialVelocity;
  kind->HitParticles = &t.HitParticles;
  kind->TrailParticles = &t.Trail;
  kind->PerfectTrailParticles = &t.PerfectTrail;
  kind->PerfectLaunchParticles = &t.PerfectLaunchParticles;
  store.BuiltIn = kind;
  return kind;
}

GloveKinds LoadGloveKinds(Scene& scene, const std::filesystem::path& directory) {
  RegisterGloveTemplates(scene);
  const TemplateRegistry& templates = scene.Templates();
  Log& log = scene.GetLog();
  GloveKinds kinds;
  kinds.Regular = LoadGloveKindOr(directory / "regular_gloves.json", templates, log,
                                  BuiltInRegularGloves(scene));
  kinds.Ice = LoadGloveKindOr(directory / "ice_gloves.json", templates, log, kinds.Regular);
  return kinds;
}

GlovesManager& SetUpGlovesManager(Scene& scene) {
  GlovesManager* manager = GlovesManager::Instance(scene);
  if (!manager) manager = &scene.CreateObject("Gloves Manager").AddComponent<GlovesManager>();
  if (!manager->RegularGloves || !manager->IceGloves) {
    GloveKinds kinds = LoadGloveKinds(scene);
    if (!manager->RegularGloves) manager->RegularGloves = kinds.Regular;
    if (!manager->IceGloves) manager->IceGloves = kinds.Ice;
  }
  return *manager;
}

}  // namespace sj
