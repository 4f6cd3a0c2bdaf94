#include "content/levels/level_objects.h"

// Sections: tuning and shared assets; placing pieces; glass; effects; templates; builders.

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "content/prefabs/skin_setters.h"
#include "game/arena/destructible_glass.h"
#include "game/arena/pushable_environment_behaviour.h"
#include "game/enemies/bouncy_block.h"
#include "game/enemies/bridge_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/pinata_behaviour.h"
#include "game/coins/coin_behaviour.h"
#include "platform/animation/gradient.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

// --- Tuning and shared assets --------------------------------------------------------------------

constexpr float kShardMass = 0.2f;
constexpr float kShardInnerCut = 0.45f;  // of the way from the break point to the edge
constexpr float kPushableMass = 5.f;
constexpr float kPinataMass = 0.3f;
constexpr float kRopeLength = 1.6f;
constexpr float kRopeRadius = 0.02f;
constexpr float kBouncyFaceDepth = 0.35f;  // of the block's depth, the rest is the base
constexpr float kBounceZoneDepth = 0.3f;
constexpr float kPlankPitch = 0.32f;
constexpr float kCoinRadius = 0.12f;
constexpr float kCoinThickness = 0.03f;
constexpr float kCoinMass = 0.05f;
constexpr int kRoundSegments = 14;

// The directions a pane cracks along from its break point, as fractions of a turn: uneven, so
// the shards differ.
constexpr std::array<float, 7> kCrackTurns{0.02f, 0.17f, 0.29f, 0.45f, 0.58f, 0.73f, 0.86f};
constexpr std::array<glm::vec4, 5> kPinataColours{{{1.f, 0.32f, 0.55f, 1.f},
                                                   {1.f, 0.84f, 0.2f, 1.f},
                                                   {0.25f, 0.8f, 0.95f, 1.f},
                                                   {0.45f, 0.88f, 0.35f, 1.f},
                                                   {1.f, 0.55f, 0.15f, 1.f}}};

std::shared_ptr<Material> Lit(const glm::vec4& colour, float smoothness, const char* name) {
  auto material = Material::Create(shaders::kLit, colour);
  material->SetFloat(properties::kSmoothness, smoothness);
  material->Name = name;
  return material;
}

std::shared_ptr<Material> Glass() {
  auto material = Lit({0.72f, 0.9f, 1.f, 0.42f}, 0.9f, "Glass");
  material->Blend = BlendMode::Alpha;
  material->DoubleSided = true;
  material->SetColor(properties::kEmissionColor, {0.12f, 0.18f, 0.22f, 1.f});
  return material;
}

std::shared_ptr<Material> Confetti() {
  auto material = Material::Create(shaders::kParticles, glm::vec4(1.f));
  material->Blend = BlendMode::Alpha;
  material->Name = "Pinata Confetti";
  return material;
}

// What every level object of the scene shares: meshes and materials.
struct LevelObjectAssets {
  std::shared_ptr<Mesh> Box = Mesh::Create(primitives::Box(), "Level Object Box");
  std::shared_ptr<Mesh> Round =
      Mesh::Create(primitives::Cylinder(0.5f, 1.f, kRoundSegments), "Level Object Cylinder");
  std::shared_ptr<Mesh> Ball = Mesh::Create(primitives::Sphere(0.5f, 18, 12), "Level Object Ball");
  std::shared_ptr<Mesh> Spike = Mesh::Create(primitives::Cone(0.5f, 1.f, 10), "Pinata Spike");
  std::shared_ptr<Material> Glass = sj::Glass();
  std::shared_ptr<Material> Base = Lit({0.36f, 0.38f, 0.46f, 1.f}, 0.2f, "Bouncy Base");
  std::shared_ptr<Material> Spring = Lit({1.f, 0.4f, 0.72f, 1.f}, 0.6f, "Bouncy Face");
  std::shared_ptr<Material> SpringRim = Lit({1.f, 0.9f, 0.95f, 1.f}, 0.6f, "Bouncy Rim");
  std::shared_ptr<Material> Plank = Lit({0.74f, 0.53f, 0.34f, 1.f}, 0.1f, "Bridge Plank");
  std::shared_ptr<Material> PlankDark = Lit({0.6f, 0.41f, 0.26f, 1.f}, 0.1f, "Bridge Plank Dark");
  std::shared_ptr<Material> Beam = Lit({0.45f, 0.3f, 0.2f, 1.f}, 0.1f, "Bridge Beam");
  std::shared_ptr<Material> Crate = Lit({0.93f, 0.7f, 0.36f, 1.f}, 0.1f, "Crate");
  std::shared_ptr<Material> CrateEdge = Lit({0.66f, 0.43f, 0.2f, 1.f}, 0.1f, "Crate Edge");
  std::shared_ptr<Material> Barrel = Lit({0.85f, 0.3f, 0.25f, 1.f}, 0.3f, "Barrel");
  std::shared_ptr<Material> Hoop = Lit({0.3f, 0.3f, 0.34f, 1.f}, 0.7f, "Barrel Hoop");
  std::shared_ptr<Material> Rope = Lit({0.93f, 0.88f, 0.75f, 1.f}, 0.1f, "Pinata Rope");
  std::shared_ptr<Material> Gold = [] {
    auto material = Lit({1.f, 0.8f, 0.2f, 1.f}, 0.8f, "Coin Gold");
    material->SetColor(properties::kEmissionColor, {0.35f, 0.25f, 0.f, 1.f});
    return material;
  }();
  std::shared_ptr<Material> ConfettiMaterial = Confetti();
  std::array<std::shared_ptr<Material>, kPinataColours.size()> Paper = [] {
    std::array<std::shared_ptr<Material>, kPinataColours.size()> paper;
    for (std::size_t i = 0; i < paper.size(); ++i)
      paper[i] = Lit(kPinataColours[i], 0.3f, "Pinata Paper");
    return paper;
  }();
};

LevelObjectAssets& Assets(Scene& scene) { return scene.PerScene<LevelObjectAssets>(); }

// --- Placing pieces ------------------------------------------------------------------------------

int Layer(Scene& scene, std::string_view name) { return scene.Layers().NameToLayer(name); }

SceneObject& Child(SceneObject& parent, std::string name, const glm::vec3& at = glm::vec3(0.f)) {
  SceneObject& child = parent.GetScene().CreateObject(std::move(name), &parent.GetTransform());
  child.GetTransform().SetLocalPosition(at);
  return child;
}

// A drawn piece without a collider.
SceneObject& Visual(SceneObject& parent, std::string name, const std::shared_ptr<Mesh>& mesh,
                    const std::shared_ptr<Material>& material, const glm::vec3& at,
                    const glm::vec3& scale,
                    const glm::quat& rotation = glm::quat(1.f, 0.f, 0.f, 0.f)) {
  SceneObject& piece = Child(parent, std::move(name), at);
  piece.GetTransform().SetLocalScale(scale);
  piece.GetTransform().SetLocalRotation(rotation);
  auto& renderer = piece.AddComponent<MeshRenderer>();
  renderer.SharedMesh = mesh;
  renderer.SetSharedMaterials({material});
  return piece;
}

// The object stands on the place, turned by its yaw; built inactive so its behaviours wake with
// their tuning values set (the caller activates it).
SceneObject& Placed(SceneObject& parent, std::string name, const ObjectPlace& place,
                    float lift = 0.f) {
  SceneObject& object = Child(parent, std::move(name), place.Position + glm::vec3(0.f, lift, 0.f));
  object.GetTransform().SetLocalRotation(EulerDegrees({0.f, place.Yaw, 0.f}));
  object.SetActive(false);
  return object;
}

SceneObject& Ready(SceneObject& object) {
  object.SetActive(true);
  return object;
}

// --- Glass ---------------------------------------------------------------------------------------

using Polygon = std::vector<glm::vec2>;

// Where a ray from `from` (inside the rectangle) along `direction` leaves it.
glm::vec2 EdgeHit(const glm::vec2& from, const glm::vec2& direction, const glm::vec2& half) {
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(direction[axis]) < 1e-6f) continue;
    const float bound = direction[axis] > 0.f ? half[axis] : -half[axis];
    t = std::min(t, (bound - from[axis]) / direction[axis]);
  }
  return from + direction * t;
}

float TurnOf(const glm::vec2& v) {
  const float turn = std::atan2(v.y, v.x) / glm::two_pi<float>();
  return turn < 0.f ? turn + 1.f : turn;
}

// The pane's face (w x h, centred) cut into convex shards: wedges from a break point off the
// centre along the crack directions, each split once across.
std::vector<Polygon> CutPane(const glm::vec2& size) {
  const glm::vec2 half = size * 0.5f;
  const glm::vec2 centre(size.x * 0.08f, size.y * 0.06f);
  const std::array<glm::vec2, 4> corners{
      {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}}};
  std::vector<Polygon> shards;
  for (std::size_t i = 0; i < kCrackTurns.size(); ++i) {
    const float from = kCrackTurns[i];
    const float to = i + 1 < kCrackTurns.size() ? kCrackTurns[i + 1] : kCrackTurns[0] + 1.f;
    auto ray = [&](float turn) {
      const float angle = turn * glm::two_pi<float>();
      return EdgeHit(centre, {std::cos(angle), std::sin(angle)}, half);
    };
    const glm::vec2 a = ray(from);
    const glm::vec2 b = ray(to);
    Polygon outer{glm::mix(centre, a, kShardInnerCut), a};
    std::vector<std::pair<float, glm::vec2>> between;
    for (const glm::vec2& corner : corners) {
      float turn = TurnOf(corner - centre);
      if (turn < from) turn += 1.f;
      if (turn > from && turn < to) between.emplace_back(turn, corner);
    }
    std::sort(between.begin(), between.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& corner : between) outer.push_back(corner.second);
    outer.push_back(b);
    outer.push_back(glm::mix(centre, b, kShardInnerCut));
    shards.push_back(
        {centre, glm::mix(centre, a, kShardInnerCut), glm::mix(centre, b, kShardInnerCut)});
    shards.push_back(std::move(outer));
  }
  return shards;
}

glm::vec2 Centroid(const Polygon& polygon) {
  glm::vec2 sum(0.f);
  for (const glm::vec2& p : polygon) sum += p;
  return sum / static_cast<float>(polygon.size());
}

void AddFace(MeshData& mesh, const std::vector<glm::vec3>& corners, const glm::vec3& normal) {
  const auto first = static_cast<std::uint32_t>(mesh.Positions.size());
  for (const glm::vec3& corner : corners) {
    mesh.Positions.push_back(corner);
    mesh.Normals.push_back(normal);
    mesh.UVs.emplace_back(corner.x, corner.y);
  }
  for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
    mesh.Indices.insert(mesh.Indices.end(), {first, first + i, first + i + 1});
}

// A convex polygon (counter-clockwise in x, y) made `thickness` deep along z, faceted.
MeshData ExtrudedPolygon(const Polygon& polygon, float thickness) {
  MeshData mesh;
  const float z = thickness * 0.5f;
  std::vector<glm::vec3> back, front;
  for (const glm::vec2& p : polygon) back.emplace_back(p, z);
  for (auto it = polygon.rbegin(); it != polygon.rend(); ++it) front.emplace_back(*it, -z);
  AddFace(mesh, back, {0.f, 0.f, 1.f});
  AddFace(mesh, front, {0.f, 0.f, -1.f});
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i];
    const glm::vec2 b = polygon[(i + 1) % polygon.size()];
    const glm::vec2 edge = glm::normalize(b - a);
    AddFace(mesh, {{a, -z}, {b, -z}, {b, z}, {a, z}}, {edge.y, -edge.x, 0.f});
  }
  mesh.RecalculateBounds();
  return mesh;
}

void AddShard(Scene& scene, SceneObject& pane, const Polygon& outline, float thickness,
              std::size_t number) {
  const glm::vec2 centre = Centroid(outline);
  Polygon local;
  for (const glm::vec2& p : outline) local.push_back(p - centre);
  SceneObject& shard = Child(pane, "Shard " + std::to_string(number), {centre, 0.f});
  shard.SetLayer(Layer(scene, "Debris"));
  auto& renderer = shard.AddComponent<MeshRenderer>();
  renderer.SharedMesh = Mesh::Create(ExtrudedPolygon(local, thickness), "Glass Shard");
  renderer.SetSharedMaterials({Assets(scene).Glass});
  auto& body = shard.AddComponent<RigidBody>();
  body.SetMass(kShardMass);
  body.SetKinematic(true);
  auto& collider = shard.AddComponent<ConvexCollider>();
  std::vector<glm::vec3> hull;
  for (const glm::vec2& p : local)
    for (const float z : {-thickness * 0.5f, thickness * 0.5f}) hull.emplace_back(p, z);
  collider.SetPoints(std::move(hull));
  collider.SetEnabled(false);
  shard.SetActive(false);
}

// --- Effects -------------------------------------------------------------------------------------

ParticleSystem& ConfettiBurst(SceneObject& root, int count, float speed, float size) {
  auto& system = root.AddComponent<ParticleSystem>();
  system.PlayOnAwake = false;
  system.SetSharedMaterial(Assets(root.GetScene()).ConfettiMaterial);
  system.Looping = false;
  system.Duration = 0.1f;
  system.RateOverTime = 0.f;
  system.Bursts = {{0.f, count, 1, 1.f}};
  system.Shape = ParticleShape::Sphere;
  system.ShapeRadius = 0.15f;
  system.StartSpeed = {speed * 0.4f, speed};
  system.StartLifetime = {0.6f, 1.3f};
  system.StartSize = {size * 0.5f, size};
  system.GravityModifier = 0.6f;
  system.Drag = 1.5f;
  system.ColorMode = StartColorMode::RandomFromGradient;
  system.StartColorGradient = Gradient({{kPinataColours[0], 0.f},
                                        {kPinataColours[1], 0.3f},
                                        {kPinataColours[2], 0.6f},
                                        {kPinataColours[3], 1.f}},
                                       {{1.f, 0.f}, {1.f, 1.f}});
  system.SizeOverLifetimeEnabled = true;
  system.SizeOverLifetime = FloatCurve{{0.f, 1.f}, {0.8f, 1.f}, {1.f, 0.f}};
  system.SortingOrder = 2;
  return system;
}

void BuildSpilledCoin(SceneObject& root) {
  Scene& scene = root.GetScene();
  root.SetLayer(Layer(scene, "Debris"));
  Visual(root, "Coin Mesh", Assets(scene).Round, Assets(scene).Gold, glm::vec3(0.f),
         {2.f * kCoinRadius, kCoinThickness, 2.f * kCoinRadius}, EulerDegrees({90.f, 0.f, 0.f}));
  auto& body = root.AddComponent<RigidBody>();
  body.SetMass(kCoinMass);
  body.SetDrag(0.2f);
  std::vector<glm::vec3> disc;
  for (int i = 0; i < kRoundSegments; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
    for (const float z : {-kCoinThickness * 0.5f, kCoinThickness * 0.5f})
      disc.emplace_back(std::cos(angle) * kCoinRadius, std::sin(angle) * kCoinRadius, z);
  }
  root.AddComponent<ConvexCollider>().SetPoints(std::move(disc));
  // An ordinary arena coin once it lands: walked into, it counts and flies to the player.
  root.AddComponent<CoinBehaviour>();
  AddCoinSkinSetters(root);
}

struct LevelObjectTemplateStore {
  std::unique_ptr<LevelObjectTemplates> Templates;
};

}  // namespace

// --- Templates -----------------------------------------------------------------------------------

const LevelObjectTemplates& RegisterLevelObjectTemplates(Scene& scene) {
  auto& store = scene.PerScene<LevelObjectTemplateStore>();
  if (!store.Templates) {
    store.Templates = std::make_unique<LevelObjectTemplates>(LevelObjectTemplates{
        {std::string(kSpilledCoinTemplate), BuildSpilledCoin},
        {std::string(kPinataHitParticlesTemplate),
         [](SceneObject& root) { ConfettiBurst(root, 40, 4.f, 0.12f); }},
        {std::string(kPinataExplosionTemplate),
         [](SceneObject& root) { ConfettiBurst(root, 160, 7.f, 0.18f); }},
    });
    const LevelObjectTemplates& t = *store.Templates;
    for (const ObjectTemplate* each :
         {&t.SpilledCoin, &t.PinataHitParticles, &t.PinataExplosionParticles})
      scene.Templates().Register(*each);
  }
  return *store.Templates;
}

// --- Builders ------------------------------------------------------------------------------------

SceneObject& BuildGlassPane(Scene& scene, SceneObject& parent, std::string name,
                            const ObjectPlace& place) {
  SceneObject& pane = Placed(parent, std::move(name), place, place.Size.y * 0.5f);
  pane.SetLayer(Layer(scene, "Environment"));
  Visual(pane, "Pane", Assets(scene).Box, Assets(scene).Glass, glm::vec3(0.f), place.Size);
  pane.AddComponent<BoxCollider>().SetSize(place.Size);
  const std::vector<Polygon> shards = CutPane({place.Size.x, place.Size.y});
  for (std::size_t i = 0; i < shards.size(); ++i)
    AddShard(scene, pane, shards[i], place.Size.z, i + 1);
  auto& glass = pane.AddComponent<DestructibleGlass>();
  glass.glovesLayerMask = scene.Layers().Mask({"Gloves", "Enemy Gloves"});
  return Ready(pane);
}

SceneObject& BuildBouncyBlock(Scene& scene, SceneObject& parent, std::string name,
                              const ObjectPlace& place) {
  LevelObjectAssets& assets = Assets(scene);
  const glm::vec3 size = place.Size;
  const float faceDepth = size.z * kBouncyFaceDepth;
  // The base fills the back of the place; the face sits in front of it, at local z 0 of its own
  // object so that popping out moves it from there.
  SceneObject& root = Placed(parent, std::move(name), place);
  const int environment = Layer(scene, "Environment");
  SceneObject& base =
      Visual(root, "Base", assets.Box, assets.Base, {0.f, size.y * 0.5f, -faceDepth * 0.5f},
             {size.x, size.y, size.z - faceDepth});
  base.SetLayer(environment);
  base.AddComponent<BoxCollider>();
  SceneObject& face = Child(root, root.Name() + " Face");
  face.SetLayer(environment);
  const float faceZ = (size.z - faceDepth) * 0.5f;
  SceneObject& pad = Visual(face, "Pad", assets.Box, assets.Spring, {0.f, size.y * 0.5f, faceZ},
                            {size.x * 0.92f, size.y * 0.92f, faceDepth});
  pad.SetLayer(environment);
  pad.AddComponent<BoxCollider>();
  Visual(face, "Rim", assets.Box, assets.SpringRim, {0.f, size.y * 0.5f, faceZ + faceDepth * 0.5f},
         {size.x * 0.6f, size.y * 0.6f, 0.04f});
  SceneObject& zone = Child(face, "Bounce Zone",
                            {0.f, size.y * 0.5f, faceZ + (faceDepth + kBounceZoneDepth) * 0.5f});
  zone.SetLayer(environment);
  auto& trigger = zone.AddComponent<BoxCollider>();
  trigger.SetSize({size.x, size.y, kBounceZoneDepth});
  trigger.SetTrigger(true);
  face.AddComponent<RigidBody>().SetKinematic(true);
  auto& block = face.AddComponent<BouncyBlock>();
  block.playerLayerMask = scene.Layers().Mask({"Player", "Enemy"});
  Ready(root);
  return face;
}

SceneObject& BuildBridge(Scene& scene, SceneObject& parent, std::string name,
                         const ObjectPlace& place) {
  LevelObjectAssets& assets = Assets(scene);
  const glm::vec3 size = place.Size;
  SceneObject& root = Placed(parent, std::move(name), place);
  SceneObject& deck = Child(root, "Deck");
  deck.SetLayer(Layer(scene, "Floor"));
  auto& walk = deck.AddComponent<BoxCollider>();
  walk.SetSize(size);
  walk.SetCenter({0.f, size.y * 0.5f, 0.f});
  const int planks = std::max(1, static_cast<int>(size.z / kPlankPitch));
  const float pitch = size.z / static_cast<float>(planks);
  for (int i = 0; i < planks; ++i) {
    const float z = -size.z * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
    Visual(deck, "Plank", assets.Box, i % 2 ? assets.PlankDark : assets.Plank,
           {0.f, size.y * 0.75f, z}, {size.x * 0.96f, size.y * 0.5f, pitch * 0.86f});
  }
  for (const float side : {-0.5f, 0.5f}) {
    const float x = side * (size.x - 0.12f);
    Visual(deck, "Beam", assets.Box, assets.Beam, {x, size.y * 0.25f, 0.f},
           {0.14f, size.y * 0.5f, size.z});
    // Posts and a hand rope along each side; they show the edge but stop nobody.
    const int posts = std::max(2, static_cast<int>(size.z / 1.2f) + 1);
    for (int p = 0; p < posts; ++p) {
      const float z =
          -size.z * 0.5f + size.z * static_cast<float>(p) / static_cast<float>(posts - 1);
      Visual(deck, "Post", assets.Round, assets.Beam, {x, size.y + 0.35f, z}, {0.08f, 0.7f, 0.08f});
    }
    Visual(deck, "Hand Rope", assets.Box, assets.Rope, {x, size.y + 0.65f, 0.f},
           {0.04f, 0.04f, size.z});
  }
  auto& bridge = root.AddComponent<BridgeBehaviour>();
  bridge.Bridge = Ref<SceneObject>(&deck);
  return Ready(root);
}

SceneObject& BuildPushable(Scene& scene, SceneObject& parent, std::string name,
                           const ObjectPlace& place, std::size_t number) {
  LevelObjectAssets& assets = Assets(scene);
  const glm::vec3 size = place.Size;
  SceneObject& prop = Placed(parent, std::move(name), place, size.y * 0.5f);
  const int pushable = Layer(scene, "Pushable");
  prop.SetLayer(pushable);
  if (number % 2 == 1) {
    Visual(prop, "Crate", assets.Box, assets.Crate, glm::vec3(0.f), size * 0.94f);
    // Dark boards along the crate's edges.
    const glm::vec3 h = size * 0.5f;
    for (const float a : {-1.f, 1.f})
      for (const float b : {-1.f, 1.f}) {
        Visual(prop, "Edge", assets.Box, assets.CrateEdge, {a * h.x, b * h.y, 0.f},
               {0.1f, 0.1f, size.z});
        Visual(prop, "Edge", assets.Box, assets.CrateEdge, {a * h.x, 0.f, b * h.z},
               {0.1f, size.y, 0.1f});
        Visual(prop, "Edge", assets.Box, assets.CrateEdge, {0.f, a * h.y, b * h.z},
               {size.x, 0.1f, 0.1f});
      }
    prop.AddComponent<BoxCollider>().SetSize(size);
  } else {
    Visual(prop, "Barrel", assets.Round, assets.Barrel, glm::vec3(0.f), size);
    for (const float y : {-0.3f, 0.3f})
      Visual(prop, "Hoop", assets.Round, assets.Hoop, {0.f, y * size.y, 0.f},
             {size.x * 1.04f, size.y * 0.08f, size.z * 1.04f});
    std::vector<glm::vec3> hull;
    for (int i = 0; i < kRoundSegments; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
      for (const float y : {-0.5f, 0.5f})
        hull.emplace_back(std::cos(angle) * size.x * 0.5f, y * size.y,
                          std::sin(angle) * size.z * 0.5f);
    }
    prop.AddComponent<ConvexCollider>().SetPoints(std::move(hull));
  }
  prop.AddComponent<RigidBody>().SetMass(kPushableMass);
  auto& behaviour = prop.AddComponent<PushableEnvironmentBehaviour>();
  behaviour.glovesLayerMask = scene.Layers().Mask({"Gloves", "Enemy Gloves"});
  behaviour.environmentLayer = Layer(scene, "Environment");
  behaviour.pushableLayer = pushable;
  return Ready(prop);
}

SceneObject& BuildPinata(Scene& scene, SceneObject& parent, std::string name,
                         const ObjectPlace& place) {
  LevelObjectAssets& assets = Assets(scene);
  const LevelObjectTemplates& templates = RegisterLevelObjectTemplates(scene);
  const float radius = 0.5f * std::min({place.Size.x, place.Size.y, place.Size.z});
  ObjectPlace upright = place;
  upright.Yaw = 0.f;
  SceneObject& pinata = Placed(parent, std::move(name), upright, place.Size.y * 0.5f);
  pinata.SetLayer(Layer(scene, "Kinematic Environment"));

  // A paper star: a ball wrapped in coloured rings, a cone out of every side with a pompom on
  // its tip, and ribbons hanging below.
  SceneObject& figure = Child(pinata, "Figure");
  const auto& paper = assets.Paper;
  Visual(figure, "Ball", assets.Ball, paper[0], glm::vec3(0.f), glm::vec3(2.f * radius * 0.8f));
  const std::array<float, 4> rings{-0.5f, -0.17f, 0.17f, 0.5f};
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const float width = 2.f * 0.8f * radius * std::sqrt(1.f - rings[i] * rings[i] / 0.64f) * 1.04f;
    Visual(figure, "Ring", assets.Round, paper[1 + i % (paper.size() - 1)],
           {0.f, rings[i] * radius, 0.f}, {width, radius * 0.12f, width});
  }
  constexpr int kSideSpikes = 6;
  std::vector<glm::vec3> spikes;
  for (int i = 0; i < kSideSpikes; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSideSpikes;
    spikes.emplace_back(std::cos(angle), 0.12f, std::sin(angle));
  }
  spikes.emplace_back(0.f, 1.f, 0.f);
  const float spikeLength = radius * 0.75f;
  for (std::size_t i = 0; i < spikes.size(); ++i) {
    const glm::vec3 out = glm::normalize(spikes[i]);
    const glm::quat turn(glm::vec3(0.f, 1.f, 0.f), out);
    Visual(figure, "Spike", assets.Spike, paper[(i + 2) % paper.size()],
           out * (radius * 0.7f + spikeLength * 0.5f),
           {radius * 0.55f, spikeLength, radius * 0.55f}, turn);
    Visual(figure, "Pompom", assets.Ball, paper[(i + 4) % paper.size()],
           out * (radius * 0.7f + spikeLength), glm::vec3(radius * 0.2f));
  }
  for (int i = 0; i < 5; ++i) {
    const float x = (static_cast<float>(i) - 2.f) * radius * 0.22f;
    const float length = radius * (0.9f + 0.25f * static_cast<float>(i % 3));
    Visual(figure, "Ribbon", assets.Box, paper[i % paper.size()],
           {x, -radius * 0.7f - length * 0.5f, 0.f}, {radius * 0.1f, length, 0.02f});
  }
  Visual(pinata, "Rope", assets.Round, assets.Rope, {0.f, radius + kRopeLength * 0.5f, 0.f},
         {2.f * kRopeRadius, kRopeLength, 2.f * kRopeRadius});

  pinata.AddComponent<SphereCollider>().SetRadius(radius);
  auto& body = pinata.AddComponent<RigidBody>();
  body.SetMass(kPinataMass);
  body.SetAngularDrag(2.f);
  body.SetDrag(0.3f);
  body.SetCanSleep(false);
  auto& rope = pinata.AddComponent<ConeTwistJoint>();
  rope.Anchor = {0.f, radius + kRopeLength, 0.f};
  rope.TwistAxis = {0.f, 1.f, 0.f};
  rope.SwingAxis = {1.f, 0.f, 0.f};
  rope.Swing1Span = 50.f;
  rope.Swing2Span = 50.f;
  rope.TwistSpan = 30.f;
  auto& behaviour = pinata.AddComponent<PinataBehaviour>();
  behaviour.CoinTemplate = scene.Templates().Find(kSpilledCoinTemplate);
  behaviour.HitParticlesTemplate = &templates.PinataHitParticles;
  behaviour.PinataExplosionParticles = &templates.PinataExplosionParticles;
  return Ready(pinata);
}

void GuardBridge(SceneObject& bridge, const std::vector<SceneObject*>& guards) {
  BridgeBehaviour* behaviour = bridge.GetComponent<BridgeBehaviour>();
  if (!behaviour) return;
  behaviour->EnemiesToKill.clear();
  for (SceneObject* guard : guards) {
    EnemyBehaviour* brain = guard ? guard->GetComponentInChildren<EnemyBehaviour>(true) : nullptr;
    if (brain) {
      behaviour->EnemiesToKill.emplace_back(brain);
      continue;
    }
    bridge.GetScene().GetLog().Warning(
        Concat(bridge.Name(), ": guard ", guard ? guard->Name() : std::string("(none)"),
               " has no enemy brain; the bridge does not wait for it"));
  }
}

}  // namespace sj
