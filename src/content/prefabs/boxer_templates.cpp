#include "content/prefabs/boxer_templates.h"

#include <array>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/prefabs/boxer_body.h"
#include "content/prefabs/skin_setters.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/boxers/boxer_wiring.h"
#include "game/boxers/canvas_group_fader.h"
#include "game/camera/death_camera_behaviour.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/boxers/movement_animation_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/camera/third_person_camera_behaviour.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/perfect_behaviour.h"
#include "game/boxers/ragdoll_animation_events_behaviour.h"
#include "game/player/scriptable_movement_input_behaviour.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera_framing.h"
#include "platform/render/virtual_camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_rect.h"

namespace sj {

BoxerLook PlayerBoxerLook() {
  return {.Skin = {0.27f, 0.55f, 1.f, 1.f},
          .Shorts = {0.16f, 0.2f, 0.45f, 1.f},
          .Gloves = {1.f, 0.78f, 0.16f, 1.f},
          .Shoes = {0.95f, 0.95f, 1.f, 1.f},
          .Trim = {1.f, 1.f, 1.f, 1.f}};
}

BoxerLook EnemyBoxerLook() {
  return {.Skin = {1.f, 0.38f, 0.32f, 1.f},
          .Shorts = {0.42f, 0.14f, 0.3f, 1.f},
          .Gloves = {0.5f, 0.3f, 0.95f, 1.f},
          .Shoes = {0.22f, 0.16f, 0.3f, 1.f},
          .Trim = {1.f, 1.f, 1.f, 1.f}};
}

BoxerLook BigEnemyBoxerLook() {
  return {.Skin = {0.86f, 0.2f, 0.28f, 1.f},
          .Shorts = {0.12f, 0.1f, 0.16f, 1.f},
          .Gloves = {0.16f, 0.14f, 0.2f, 1.f},
          .Shoes = {0.12f, 0.1f, 0.16f, 1.f},
          .Trim = {1.f, 0.8f, 0.2f, 1.f}};
}

namespace {

constexpr float kHealthBarHeight = 2.15f;  // above the animated root, over the head
constexpr glm::vec2 kHealthBarSize{200.f, 40.f};
constexpr glm::vec4 kBarBack{0.1f, 0.08f, 0.2f, 0.75f};
constexpr glm::vec4 kBarInk{0.1f, 0.08f, 0.2f, 1.f};

// --- Shared meshes and materials -----------------------------------------------------------

std::shared_ptr<Material> Lit(const glm::vec4& color, float smoothness, std::string name) {
  auto material = Material::Create(shaders::kLit, color);
  material->SetFloat(properties::kSmoothness, smoothness);
  material->Name = std::move(name);
  return material;
}

struct LookMaterials {
  std::shared_ptr<Material> Skin, Shorts, Gloves, Shoes, Trim;

  explicit LookMaterials(const BoxerLook& look, const std::string& name)
      : Skin(Lit(look.Skin, 0.35f, name + " Skin")),
        Shorts(Lit(look.Shorts, 0.2f, name + " Shorts")),
        Gloves(Lit(look.Gloves, 0.55f, name + " Gloves")),
        Shoes(Lit(look.Shoes, 0.3f, name + " Shoes")),
        Trim(Lit(look.Trim, 0.3f, name + " Trim")) {}

  const std::shared_ptr<Material>& Slot(std::string_view slot) const {
    if (slot == "Shorts") return Shorts;
    if (slot == "Gloves") return Gloves;
    if (slot == "Shoes") return Shoes;
    return Skin;
  }
};

// One scene's meshes and materials for every boxer it makes.
struct BoxerAssets {
  std::shared_ptr<Mesh> Ball = Mesh::Create(primitives::Sphere(0.5f, 16, 12), "Boxer Ball");
  // Small parts (eyes, fists, shoes, the waistband) show no more facets on the coarser ball:
  // 140 triangles against 352, on five of a boxer's nine balls.
  std::shared_ptr<Mesh> SmallBall = Mesh::Create(primitives::Sphere(0.5f, 10, 8), "Boxer Small Ball");
  std::shared_ptr<Mesh> Cube = Mesh::Create(primitives::Box(), "Boxer Box");
  std::array<std::shared_ptr<Mesh>, kBoxerBoneCount> Limbs{};
  std::shared_ptr<Material> EyeWhite = Lit({1.f, 1.f, 1.f, 1.f}, 0.6f, "Eye");
  std::shared_ptr<Material> Pupil = Lit({0.08f, 0.08f, 0.12f, 1.f}, 0.8f, "Pupil");
  LookMaterials Player{PlayerBoxerLook(), "Player"};
  LookMaterials Enemy{EnemyBoxerLook(), "Enemy"};
  LookMaterials BigEnemy{BigEnemyBoxerLook(), "Big Enemy"};

  BoxerAssets() {
    // Limbs a touch plumper than their colliders, for the soft toy look.
    for (const BoxerBoneInfo& info : kBoxerSkeleton) {
      const BoxerPartShape& s = info.Shape;
      if (s.Kind != PartShapeKind::Capsule) continue;
      const float radius = s.Radius * 1.55f;
      Limbs[static_cast<std::size_t>(info.Bone)] = Mesh::Create(
          primitives::Capsule(radius, s.Length + 2.f * radius, 12, 3), std::string(info.Name));
    }
  }
};

struct BoxerTemplateStore {
  std::unique_ptr<BoxerAssets> Assets;
  std::unique_ptr<BoxerTemplates> Templates;
};

enum class BoxerRole { Player, Enemy, BigEnemy };

struct BoxerKind {
  BoxerRole Role = BoxerRole::Enemy;
  const LookMaterials* Materials = nullptr;
};

SceneObject& Child(SceneObject& parent, std::string name,
                   const glm::vec3& position = glm::vec3(0.f)) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
  object.GetTransform().SetLocalPosition(position);
  return object;
}

MeshRenderer& Visual(SceneObject& parent, std::string name, const std::shared_ptr<Mesh>& mesh,
                     std::vector<std::shared_ptr<Material>> materials, const glm::vec3& position,
                     const glm::vec3& scale = glm::vec3(1.f),
                     const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f)) {
  SceneObject& object = Child(parent, std::move(name), position);
  object.GetTransform().SetLocalRotation(rotation);
  object.GetTransform().SetLocalScale(scale);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.SharedMesh = mesh;
  renderer.SetSharedMaterials(std::move(materials));
  return renderer;
}

// --- The look ----------------------------------------------------------------------------------

void AddFace(SceneObject& head, const BoxerPartShape& shape, const BoxerAssets& assets) {
  for (float side : {-1.f, 1.f}) {
    const glm::vec3 at = shape.Center + glm::vec3(0.075f * side, 0.05f, 0.18f);
    MeshRenderer& eye = Visual(head, "Eye", assets.SmallBall, {assets.EyeWhite}, at,
                               glm::vec3(0.085f, 0.095f, 0.05f));
    Visual(eye.Object(), "Pupil", assets.SmallBall, {assets.Pupil}, {0.f, -0.08f, 0.38f},
           glm::vec3(0.55f, 0.6f, 0.5f));
  }
}

// Each part of the puppet wears its mesh, so what is seen is what the physics holds: a limp or
// knocked-down body looks it.
void DressBody(const BoxerRig& rig, const LookMaterials& look, const BoxerAssets& assets) {
  for (const BoxerBoneInfo& info : kBoxerSkeleton) {
    SceneObject& part = rig.Part(info.Bone).Object();
    const BoxerPartShape& s = info.Shape;
    const std::shared_ptr<Material>& material = look.Slot(s.ColourSlot);
    switch (info.Bone) {
      case BoxerBone::Head:
        Visual(part, "Head Visual", assets.Ball, {material}, s.Center + glm::vec3(0.f, 0.02f, 0.f),
               glm::vec3(0.4f, 0.38f, 0.38f));
        AddFace(part, s, assets);
        break;
      case BoxerBone::Chest:
        Visual(part, "Chest Visual", assets.Ball, {material}, s.Center + glm::vec3(0.f, 0.01f, 0.f),
               glm::vec3(0.58f, 0.44f, 0.38f));
        break;
      case BoxerBone::Spine:
        Visual(part, "Belly Visual", assets.Ball, {material}, s.Center,
               glm::vec3(0.48f, 0.36f, 0.34f));
        break;
      case BoxerBone::Pelvis:
        Visual(part, "Shorts Visual", assets.Ball, {material}, s.Center,
               glm::vec3(0.5f, 0.32f, 0.35f));
        Visual(part, "Waistband", assets.SmallBall, {look.Trim}, s.Center + glm::vec3(0.f, 0.09f, 0.f),
               glm::vec3(0.47f, 0.08f, 0.33f));
        break;
      case BoxerBone::LeftHand:
      case BoxerBone::RightHand:
        // A bare fist: the worn glove (a prop in the hand's slot) covers it; it shows while the
        // glove is out on its arm.
        Visual(part, "Fist Visual", assets.SmallBall, {look.Skin}, s.Center, glm::vec3(0.17f));
        break;
      case BoxerBone::LeftFoot:
      case BoxerBone::RightFoot:
        Visual(part, "Shoe Visual", assets.SmallBall, {material},
               s.Center + glm::vec3(0.f, 0.01f, 0.01f), s.Size * glm::vec3(1.5f, 1.4f, 1.25f));
        break;
      default:
        if (const auto& limb = assets.Limbs[static_cast<std::size_t>(info.Bone)])
          Visual(part, std::string(info.Name) + " Visual", limb, {material}, s.Center);
        break;
    }
  }
  auto& shadow = rig.Part(BoxerBone::Pelvis).Object().AddComponent<BlobShadow>();
  shadow.Radius = 0.45f;
  shadow.Opacity = 0.4f;
  shadow.FadeHeight = 3.f;
}

// --- The health bar ------------------------------------------------------------------------------

UiImage& BarImage(SceneObject& parent, std::string name, const glm::vec4& color, float inset,
                  float corner) {
  SceneObject& object = Child(parent, std::move(name));
  EnsureUiRect(object).Stretch(glm::vec4(inset));
  UiImage& image = object.AddComponent<UiImage>();
  image.Color = color;
  image.CornerRadius = corner;
  image.RaycastTarget = false;
  return image;
}

HealthBarBehaviour& BuildHealthBar(SceneObject& body, bool fades) {
  SceneObject& bar = Child(body, "Health Bar", {0.f, kHealthBarHeight, 0.f});
  UiCanvas& canvas = bar.AddComponent<UiCanvas>();
  canvas.RenderMode = UiRenderMode::WorldSpace;
  UiRect& frame = EnsureUiRect(bar);
  frame.SizeDelta = kHealthBarSize;
  frame.Pivot = {0.5f, 0.f};

  UiImage& back = BarImage(bar, "Back", kBarBack, 0.f, kHealthBarSize.y * 0.5f);
  UiImage& white = BarImage(back.Object(), "White Fill", glm::vec4(1.f), 5.f, 15.f);
  white.Type = UiImageType::Filled;
  UiImage& fill = BarImage(back.Object(), "Fill", glm::vec4(1.f), 5.f, 15.f);
  fill.Type = UiImageType::Filled;
  SceneObject& label = Child(back.Object(), "Health Text");
  EnsureUiRect(label).Stretch();
  UiText& text = label.AddComponent<UiText>();
  text.SetFontSize(30.f);
  text.SetBold(true);
  text.OutlineWidth = 3.f;
  text.OutlineColor = kBarInk;

  auto& behaviour = bar.AddComponent<HealthBarBehaviour>();
  behaviour.HealthText = &text;
  behaviour.HealthBarFillImage = &fill;
  behaviour.WhiteHealthBarFillImage = &white;
  behaviour.FullHealthColor = {0.4f, 0.88f, 0.36f, 1.f};
  behaviour.MidHealthColor = {1.f, 0.76f, 0.2f, 1.f};
  behaviour.LowHealthColor = {1.f, 0.3f, 0.3f, 1.f};
  behaviour.ShowDuration = 1.5f;
  AddHealthBarSkinSetters(behaviour);
  if (fades) {
    CanvasGroup& group = bar.AddComponent<CanvasGroup>();
    auto& fader = bar.AddComponent<CanvasGroupFader>();
    fader.Group = &group;
    fader.FadeIn = {.Enabled = true, .Duration = FloatGenerative::Fixed(0.15f)};
    fader.FadeOut = {
        .Enabled = true, .Duration = FloatGenerative::Fixed(0.4f), .Mode = FadeTweenMode::Backward};
    behaviour.CanvasGroupFader = &fader;
  }
  return behaviour;
}

// --- The player's camera rig
// -----------------------------------------------------------------------

void BuildCameraRig(SceneObject& root, const BoxerRig& rig, BoxerHealthBehaviour& health) {
  SceneObject& pivotObject = Child(root, "Camera Pivot");
  auto& pivot = pivotObject.AddComponent<ThirdPersonCameraBehaviour>();
  pivot.SetAnimatedBody(&rig.Body->GetTransform());
  pivot.IsBoxerAlive = [alive = Ref<BoxerHealthBehaviour>(&health)] {
    const BoxerHealthBehaviour* h = alive.Get();
    return h && h->IsAlive();
  };
  // Looking down over the player's shoulder; the framing keeps the player low on the screen so
  // the arena ahead shows.
  SceneObject& cameraObject = Child(pivotObject, "Follow Camera", {0.f, 4.8f, -7.6f});
  cameraObject.GetTransform().SetLocalRotation(
      glm::angleAxis(glm::radians(32.f), glm::vec3(1.f, 0.f, 0.f)));
  auto& camera = cameraObject.AddComponent<VirtualCamera>();
  camera.Lens.FieldOfView = 52.f;
  camera.SetFollow(&rig.Body->GetTransform());
  auto& framing = cameraObject.AddComponent<CameraFraming>();
  framing.CameraDistance = 10.5f;
  framing.ScreenPosition = {0.5f, 0.36f};
  framing.Damping = glm::vec3(0.35f);
  framing.TrackedObjectOffset = {0.f, 1.f, 0.f};
  pivot.FollowCamera = &cameraObject;
}

// --- The boxer
// ---------------------------------------------------------------------------------------

ArmTracker& TrackArm(const BoxerRig& rig, BoxerBone upper, BoxerBone fore, BoxerBone hand) {
  auto& tracker = rig.Part(upper).Object().AddComponent<ArmTracker>();
  tracker.UpperArm = &rig.Part(upper).GetTransform();
  tracker.Forearm = &rig.Part(fore).GetTransform();
  tracker.Hand = &rig.Part(hand).GetTransform();
  return tracker;
}

void BuildBoxer(SceneObject& root, const BoxerKind& kind, const BoxerAssets& assets) {
  Scene& scene = root.GetScene();
  const LayerTable& layers = scene.Layers();
  const bool player = kind.Role == BoxerRole::Player;
  SceneObject& hub = Child(root, "Boxer");

  BoxerBodySettings settings;
  settings.CharacterLayer = layers.NameToLayer(player ? "Player" : "Enemy");
  settings.RagdollLayer = player ? LayerTable::kPlayerRagdoll : LayerTable::kEnemyRagdoll;
  const BoxerRig rig = BuildBoxerBody(hub, settings);
  rig.Mover->SetGroundMask(
      layers.Mask({"Default", "Floor", "Environment", "Kinematic Environment"}));

  SceneObject& body = *rig.Body;
  body.AddComponent<ScriptableMovementInputBehaviour>();
  auto& controller = body.AddComponent<MovementController>();
  controller.GroundLayerMask = layers.Mask({"Floor"});
  body.AddComponent<MovementAnimationBehaviour>();
  body.AddComponent<RagdollAnimationEventsBehaviour>();
  auto& movement = hub.AddComponent<MovementBehaviour>();
  auto& gloves = hub.AddComponent<GlovesController>();
  ArmTracker& leftArm =
      TrackArm(rig, BoxerBone::LeftUpperArm, BoxerBone::LeftForearm, BoxerBone::LeftHand);
  ArmTracker& rightArm =
      TrackArm(rig, BoxerBone::RightUpperArm, BoxerBone::RightForearm, BoxerBone::RightHand);
  HealthBarBehaviour& bar = BuildHealthBar(body, player);
  auto& health = hub.AddComponent<BoxerHealthBehaviour>();
  auto& deathCamera = hub.AddComponent<DeathCameraBehaviour>();
  deathCamera.LayersThatBlockView = layers.Mask({"Environment"});
  auto& perfect = hub.AddComponent<PerfectBehaviour>();
  auto& boxer = hub.AddComponent<BoxerBehaviour>();
  BoxerScalerBehaviour* scaler = nullptr;
  if (kind.Role == BoxerRole::BigEnemy) {
    scaler = &hub.AddComponent<BoxerScalerBehaviour>();
    scaler->Scale = kBigEnemyScale;
    scaler->HealthScale = kBigEnemyHealthScale;
  }
  // The body linked its ragdoll when built; the controller and the hub join it here.
  LinkBoxer({.Boxer = &boxer, .Movement = &movement, .Health = &health, .HealthBar = &bar,
             .Gloves = &gloves, .Ragdoll = rig.Ragdoll, .DeathCamera = &deathCamera,
             .Perfect = &perfect, .Scaler = scaler, .LeftArmTracker = &leftArm,
             .RightArmTracker = &rightArm, .Controller = &controller});

  DressBody(rig, *kind.Materials, assets);
  AddBoxerSkinSetters(root, player);
  if (player) BuildCameraRig(root, rig, health);
}

ObjectTemplate MakeTemplate(std::string_view name, BoxerKind kind, const BoxerAssets& assets) {
  ObjectTemplate result;
  result.Name = std::string(name);
  result.Build = [kind, &assets](SceneObject& root) { BuildBoxer(root, kind, assets); };
  return result;
}

}  // namespace

const BoxerTemplates& RegisterBoxerTemplates(Scene& scene) {
  BoxerTemplateStore& store = scene.PerScene<BoxerTemplateStore>();
  if (!store.Templates) {
    store.Assets = std::make_unique<BoxerAssets>();
    const BoxerAssets& assets = *store.Assets;
    store.Templates = std::make_unique<BoxerTemplates>(BoxerTemplates{
        MakeTemplate(kPlayerBoxerTemplate, {BoxerRole::Player, &assets.Player}, assets),
        MakeTemplate(kEnemyBoxerTemplate, {BoxerRole::Enemy, &assets.Enemy}, assets),
        MakeTemplate(kBigEnemyBoxerTemplate, {BoxerRole::BigEnemy, &assets.BigEnemy}, assets)});
  }
  const BoxerTemplates& templates = *store.Templates;
  scene.Templates().Register(templates.PlayerBoxer);
  scene.Templates().Register(templates.EnemyBoxer);
  scene.Templates().Register(templates.BigEnemyBoxer);
  return templates;
}

BoxerParts FindBoxerParts(SceneObject& boxerRoot) {
  BoxerParts parts;
  parts.Root = &boxerRoot;
  parts.Boxer = boxerRoot.GetComponentInChildren<BoxerBehaviour>(true);
  if (!parts.Boxer) return parts;
  parts.Health = parts.Boxer->BoxerHealthBehaviour.Get();
  parts.HealthBar = parts.Health ? parts.Health->HealthBar.Get() : nullptr;
  parts.Movement = parts.Boxer->MovementBehaviour.Get();
  parts.Ragdoll = parts.Boxer->RagdollBehaviour.Get();
  parts.Controller = parts.Ragdoll ? parts.Ragdoll->MovementController.Get() : nullptr;
  parts.CameraPivot = boxerRoot.GetComponentInChildren<ThirdPersonCameraBehaviour>(true);
  parts.FollowCamera = boxerRoot.GetComponentInChildren<VirtualCamera>(true);
  return parts;
}

}  // namespace sj
