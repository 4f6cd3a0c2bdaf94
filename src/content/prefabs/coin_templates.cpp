#include "content/prefabs/coin_templates.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/prefabs/materials.h"
#include "content/prefabs/skin_setters.h"
#include "game/coins/coins_spawner.h"
#include "game/coins/coin_behaviour.h"
#include "platform/core/object_template.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

constexpr glm::vec4 kRimGold{0.93f, 0.62f, 0.08f, 1.f};
constexpr glm::vec4 kFaceGold{1.f, 0.84f, 0.22f, 1.f};
constexpr glm::vec4 kSparkle{1.f, 0.93f, 0.45f, 1.f};
constexpr float kCoinRadius = 0.21f;
constexpr float kCoinThickness = 0.06f;
constexpr float kTriggerRadius = 0.35f;

// The meshes, materials and templates, made once per scene.
struct CoinAssets {
  std::shared_ptr<Mesh> Rim =
      Mesh::Create(primitives::Cylinder(kCoinRadius, kCoinThickness, 24, Shading::Faceted), "Coin Rim");
  std::shared_ptr<Mesh> Face = Mesh::Create(
      primitives::Cylinder(kCoinRadius * 0.74f, kCoinThickness * 1.3f, 24, Shading::Faceted),
      "Coin Face");
  std::shared_ptr<Material> RimGold = Gold(kRimGold, "Coin Rim");
  std::shared_ptr<Material> FaceGold = Gold(kFaceGold, "Coin Face");
  std::shared_ptr<Material> Sparkles = Material::Create(shaders::kParticles, glm::vec4(1.f));
  ObjectTemplate Coin;
  ObjectTemplate Burst;

  static std::shared_ptr<Material> Gold(const glm::vec4& colour, const char* name) {
    auto material = LitMaterial(colour, 0.8f, name);
    // A little glow of its own, so a coin in the shade still reads as gold.
    material->SetColor(properties::kEmissionColor, {0.22f, 0.12f, 0.f, 1.f});
    return material;
  }
};

void Disc(Scene& scene, Transform& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
          const std::shared_ptr<Material>& material) {
  SceneObject& disc = scene.CreateObject(name, &parent);
  auto& renderer = disc.AddComponent<MeshRenderer>();
  renderer.SharedMesh = mesh;
  renderer.SetSharedMaterials({material});
}

void BuildCoin(Scene& scene, CoinAssets& assets, SceneObject& root) {
  auto& trigger = root.AddComponent<SphereCollider>();
  trigger.SetRadius(kTriggerRadius);
  trigger.SetCenter({0.f, COIN_HEIGHT, 0.f});
  trigger.SetTrigger(true);
  // The spinner stands the disc up (its axis along z) and turns about the vertical.
  SceneObject& spinner = scene.CreateObject("Spinner", &root.GetTransform());
  spinner.GetTransform().SetLocalPosition({0.f, COIN_HEIGHT, 0.f});
  SceneObject& tilt = scene.CreateObject("Disc", &spinner.GetTransform());
  tilt.GetTransform().SetLocalRotation(
      glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.f, 0.f, 0.f)));
  Disc(scene, tilt.GetTransform(), "Rim", assets.Rim, assets.RimGold);
  Disc(scene, tilt.GetTransform(), "Face", assets.Face, assets.FaceGold);
  auto& coin = root.AddComponent<CoinBehaviour>();
  coin.Spinner = &spinner;
  coin.PickupParticles = &assets.Burst;
  AddCoinSkinSetters(root);
}

void BuildBurst(CoinAssets& assets, SceneObject& root) {
  root.GetTransform().SetLocalPosition({0.f, COIN_HEIGHT, 0.f});
  auto& burst = root.AddComponent<ParticleSystem>();
  burst.SetSharedMaterial(assets.Sparkles);
  burst.PlayOnAwake = false;
  burst.Looping = false;
  burst.Duration = 0.1f;
  burst.RateOverTime = 0.f;
  burst.Bursts = {{0.f, 16, 1, 1.f}};
  burst.Shape = ParticleShape::Sphere;
  burst.ShapeRadius = 0.1f;
  burst.StartSpeed = {1.5f, 3.5f};
  burst.StartLifetime = {0.2f, 0.3f};
  burst.StartSize = {0.08f, 0.18f};
  burst.StartColor = kSparkle;
  burst.Drag = 2.f;
  burst.SizeOverLifetimeEnabled = true;
  burst.SizeOverLifetime = FloatCurve{{0.f, 1.f}, {1.f, 0.f}};
  burst.SortingOrder = 2;
  AddCoinSkinSetters(root);
}

CoinAssets& Assets(Scene& scene) {
  CoinAssets& assets = scene.PerScene<CoinAssets>();
  if (assets.Coin.Build) return assets;
  assets.Burst = {"Coin Sparkles", [&assets](SceneObject& root) { BuildBurst(assets, root); }};
  assets.Coin = {"Coin", [&scene, &assets](SceneObject& root) { BuildCoin(scene, assets, root); }};
  scene.Templates().Register(assets.Burst);
  scene.Templates().Register(assets.Coin);
  return assets;
}

}  // namespace

const ObjectTemplate& ArenaCoinTemplate(Scene& scene) { return Assets(scene).Coin; }
const ObjectTemplate& CoinSparklesTemplate(Scene& scene) { return Assets(scene).Burst; }

void WireCoinSpawner(Scene& scene, SceneObject& marker, int count, float radius) {
  const int coins = std::max(1, count);
  const float spacing = std::max(MIN_COIN_SPACING, 2.f * radius / static_cast<float>(coins));
  // A line holds a coin every spacing while k < length / spacing: half a step past the last
  // coin gives exactly `coins` of them.
  const float first = -0.5f * spacing * static_cast<float>(coins - 1);
  const float length = spacing * (static_cast<float>(coins) - 0.5f);
  SceneObject& from = scene.CreateObject("From", &marker.GetTransform());
  from.GetTransform().SetLocalPosition({0.f, 0.f, first});
  SceneObject& to = scene.CreateObject("To", &marker.GetTransform());
  to.GetTransform().SetLocalPosition({0.f, 0.f, first + length});
  auto& spawner = marker.AddComponent<CoinsSpawner>();
  spawner.CoinTemplate = &ArenaCoinTemplate(scene);
  spawner.From = &from;
  spawner.To = &to;
  spawner.distanceBetweenCoins = spacing;
}

}  // namespace sj
