#include "content/levels/enemy_kind_templates.h"

#include <map>

#include "content/prefabs/enemy_brain.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/boxer_scaler_behaviour.h"
#include "game/boxers/boxer_wiring.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

// The enemy boxer's materials are named "Enemy Skin", "Enemy Shorts"...; a kind swaps each for
// its own colour of the same slot.
constexpr std::string_view kEnemyMaterialPrefix = "Enemy ";

struct KindMaterials {
  std::map<std::string, std::shared_ptr<Material>, std::less<>> BySlot;

  explicit KindMaterials(const EnemyKindData& kind) {
    const std::pair<const char*, glm::vec4> slots[] = {{"Skin", kind.Look.Skin},
                                                       {"Shorts", kind.Look.Shorts},
                                                       {"Gloves", kind.Look.Gloves},
                                                       {"Shoes", kind.Look.Shoes},
                                                       {"Trim", kind.Look.Trim}};
    for (const auto& [slot, colour] : slots) {
      auto material = Material::Create(shaders::kLit, colour);
      material->SetFloat(properties::kSmoothness, 0.3f);
      material->Name = kind.Name + " " + slot;
      BySlot[slot] = std::move(material);
    }
  }
};

struct EnemyKindStore {
  std::vector<std::unique_ptr<KindMaterials>> Materials;
  std::vector<std::unique_ptr<ObjectTemplate>> Templates;
  // Replaced templates stay alive: the registry may still name a kind the new roster lacks.
  std::vector<std::unique_ptr<ObjectTemplate>> Retired;
};

void Recolour(SceneObject& root, const KindMaterials& materials) {
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
    std::vector<std::shared_ptr<Material>> slots = renderer->SharedMaterials();
    for (std::shared_ptr<Material>& material : slots) {
      if (!material || !material->Name.starts_with(kEnemyMaterialPrefix)) continue;
      const auto found = materials.BySlot.find(material->Name.substr(kEnemyMaterialPrefix.size()));
      if (found != materials.BySlot.end()) material = found->second;
    }
    renderer->SetSharedMaterials(std::move(slots));
  }
}

void BuildKind(SceneObject& root, const ObjectTemplate& enemy, const EnemyKindData& kind,
               const KindMaterials& materials) {
  enemy.Build(root);
  Recolour(root, materials);
  root.AddComponent<EnemyKindInfo>().Kind = kind.Name;
  const BoxerParts parts = FindBoxerParts(root);
  GiveEnemyBrain(parts, kind.Brain);
  if (parts.Health) parts.Health->SetMaxHealthModifier(kind.HealthModifier);
  BoxerBehaviour* boxer = parts.Boxer;
  if (!boxer || kind.Size == 1.f) return;
  auto& scaler = boxer->Object().AddComponent<BoxerScalerBehaviour>();
  scaler.Scale = kind.Size;
  // The scaler writes the health modifier when the part starts: it keeps the kind's.
  scaler.HealthScale = kind.HealthModifier;
  LinkBoxer({.Boxer = boxer, .Scaler = &scaler});
}

}  // namespace

const std::vector<std::unique_ptr<ObjectTemplate>>& BuildEnemyKindTemplates(
    Scene& scene, const EnemyRoster& roster) {
  const ObjectTemplate& enemy = RegisterBoxerTemplates(scene).EnemyBoxer;
  EnemyKindStore& store = scene.PerScene<EnemyKindStore>();
  std::vector<std::unique_ptr<ObjectTemplate>> templates;
  for (const EnemyKindData& kind : roster.Kinds) {
    const KindMaterials& materials =
        *store.Materials.emplace_back(std::make_unique<KindMaterials>(kind));
    auto made = std::make_unique<ObjectTemplate>();
    made->Name = kind.Name;
    made->Build = [&enemy, kind, &materials](SceneObject& root) {
      BuildKind(root, enemy, kind, materials);
    };
    scene.Templates().Register(*made);
    templates.push_back(std::move(made));
  }
  for (auto& old : store.Templates) store.Retired.push_back(std::move(old));
  store.Templates = std::move(templates);
  return store.Templates;
}

}  // namespace sj
