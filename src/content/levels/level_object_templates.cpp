#include "content/levels/level_object_templates.h"

#include <deque>
#include <memory>

#include "content/prefabs/materials.h"
#include "content/prefabs/boxer_templates.h"
#include "content/prefabs/enemy_brain.h"
#include "content/levels/enemy_kind_templates.h"
#include "content/levels/level_geometry.h"
#include "content/levels/level_objects.h"
#include "content/prefabs/perfect_closeup.h"
#include "content/levels/level_spawn_info.h"
#include "content/prefabs/skin_setters.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/pinata_behaviour.h"
#include "game/generation/level_difficulty_manager.h"
#include "game/levels/checkpoint_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/screens/win_panel.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"

namespace sj {
namespace {

// The data and templates live as long as the scene; deques keep their addresses put.
struct LevelTemplateStore {
  std::deque<LevelTemplateData> Data;
  std::deque<ObjectTemplate> Templates;
  GameLevelTemplates Game;
};

// The look of a checkpoint: a pale pad on the floor, and a bright one that shows once reached.
struct CheckpointLook {
  std::shared_ptr<Mesh> Pad = Mesh::Create(primitives::Box(), "Checkpoint Pad");
  std::shared_ptr<Material> Idle = LitMaterial({0.95f, 0.95f, 1.f, 1.f}, 0.2f, "Checkpoint");
  std::shared_ptr<Material> Reached = LitMaterial({1.f, 0.85f, 0.2f, 1.f}, 0.5f, "Checkpoint Lit");
};

SceneObject& Pad(Scene& scene, SceneObject& parent, const char* name, const CheckpointLook& look,
                 const std::shared_ptr<Material>& material, const glm::vec3& size) {
  SceneObject& pad = scene.CreateObject(name, &parent.GetTransform());
  pad.GetTransform().SetLocalPosition({0.f, 0.01f, 0.f});
  pad.GetTransform().SetLocalScale({size.x, 0.02f, size.z});
  auto& renderer = pad.AddComponent<MeshRenderer>();
  renderer.SharedMesh = look.Pad;
  renderer.SetSharedMaterials({material});
  return pad;
}

void WireCheckpoint(Scene& scene, SceneObject& point, const CheckpointPlace& place) {
  const CheckpointLook& look = scene.PerScene<CheckpointLook>();
  Pad(scene, point, "Pad", look, look.Idle, place.Size);
  SceneObject& lit = Pad(scene, point, "Reached", look, look.Reached, place.Size * 0.8f);
  lit.GetTransform().SetLocalPosition({0.f, 0.02f, 0.f});
  lit.SetActive(false);
  point.AddComponent<CheckpointBehaviour>().ActivationParticles = &lit;
}

// The tier's template: the difficulty manager's draw, else the roster's first kind of the tier.
const ObjectTemplate* TierTemplate(Scene& scene, EnemyTier tier) {
  if (LevelDifficultyManager* tiers = LevelDifficultyManager::Instance(scene)) {
    switch (tier) {
      case EnemyTier::SuperEasy: return tiers->GetSuperEasyBoxerTemplate();
      case EnemyTier::Easy: return tiers->GetEasyBoxerTemplate();
      case EnemyTier::Medium: return tiers->GetMediumBoxerTemplate();
      case EnemyTier::Hard: return tiers->GetHardBoxerTemplate();
      case EnemyTier::Boss: return tiers->GetBossBoxerTemplate();
    }
  }
  const EnemyRoster& roster = scene.PerScene<LevelTemplateStore>().Game.Roster;
  const auto& kinds = roster.TierKinds(tier);
  return kinds.empty() ? nullptr : scene.Templates().Find(kinds.front());
}

const ObjectTemplate& EnemyTemplate(Scene& scene, const LevelTemplateData& level,
                                    const LevelSpawnInfo& spawn) {
  const ObjectTemplate* made = spawn.Tier ? TierTemplate(scene, *spawn.Tier)
                                          : scene.Templates().Find(spawn.Kind);
  if (made) return *made;
  scene.GetLog().Warning(std::string("level ") + level.Source + ": no enemy template for " +
                         (spawn.Tier ? "tier " + std::string(EnemyTierName(*spawn.Tier))
                                     : "kind '" + spawn.Kind + "'") +
                         "; the standard enemy stands there");
  return RegisterBoxerTemplates(scene).EnemyBoxer;
}

void PlaceEnemy(Scene& scene, const LevelTemplateData& level, const LevelSpawnInfo& spawn,
                SceneObject& root, int number) {
  const Transform& at = spawn.GetTransform();
  SceneObject& enemy = scene.Instantiate(EnemyTemplate(scene, level, spawn), at.Position(),
                                         at.Rotation(), &root.GetTransform());
  enemy.SetName("Enemy " + std::to_string(number));
  // The kinds bring their brains; the standard enemy standing in for a missing one gets the
  // default brain, so every enemy of a level fights.
  if (!enemy.GetComponentInChildren<EnemyBehaviour>(true)) GiveEnemyBrain(FindBoxerParts(enemy));
}

// A blow pushes the player back about as far as the enemies (0.4): far enough to feel, not so
// far that one punch throws it off an arena floor.
constexpr float kPlayerKnockbackMultiplier = 0.5f;

void PlacePlayer(Scene& scene, const SceneObject& spawn, SceneObject& root) {
  const Transform& at = spawn.GetTransform();
  SceneObject& player = scene.Instantiate(RegisterBoxerTemplates(scene).PlayerBoxer, at.Position(),
                                          at.Rotation(), &root.GetTransform());
  player.SetName("Player");
  const BoxerParts parts = FindBoxerParts(player);
  if (parts.Boxer) GivePlayerPerfect(player, parts.Boxer->Object().AddComponent<PlayerBehaviour>());
  if (parts.Movement) parts.Movement->SetKnockbackMultiplier(kPlayerKnockbackMultiplier);
}

// A bridge waits for the part's enemies its place names; they are numbered across the level,
// the part's first one being `firstEnemy`.
void WireBridges(const LevelPartData& data, const LevelPartObjects& part, int firstEnemy) {
  for (std::size_t b = 0; b < part.Bridges.size() && b < data.Bridges.size(); ++b) {
    std::vector<SceneObject*> guards;
    for (const int guard : data.Bridges[b].Guards) {
      const Transform* found =
          part.Root->GetTransform().Find("Enemy " + std::to_string(firstEnemy + guard - 1));
      guards.push_back(found ? &found->Object() : nullptr);
    }
    GuardBridge(*part.Bridges[b], guards);
  }
}

// Each template part is its own arena part on its "Part N" object, with its own player at its
// spawn and its own enemies under it; the level behaviour on the root plays them in turn.
void BuildPart(Scene& scene, const LevelTemplateData& level, const LevelPartData& data,
               const LevelPartObjects& part, int& enemies) {
  if (!part.Root) return;
  auto& behaviour = part.Root->AddComponent<LevelPartBehaviour>();
  // A piñata part is won by breaking its piñata, and its burst earns the win screen's one-time
  // coin award.
  behaviour.isPinataLevel = part.Pinata != nullptr;
  if (PinataBehaviour* pinata = part.Pinata ? part.Pinata->GetComponent<PinataBehaviour>() : nullptr)
    pinata->OnBurst.Subscribe([&scene] {
      if (WinPanel* win = PanelRegistry::Of(scene).Get<WinPanel>()) win->ShouldGiveAwardOnce = true;
    });
  if (part.PlayerSpawn) PlacePlayer(scene, *part.PlayerSpawn, *part.Root);
  const int firstEnemy = enemies + 1;
  for (const LevelSpawnInfo* spawn : part.EnemySpawns)
    if (spawn) PlaceEnemy(scene, level, *spawn, *part.Root, ++enemies);
  for (std::size_t c = 0; c < part.Checkpoints.size() && c < data.Checkpoints.size(); ++c)
    WireCheckpoint(scene, *part.Checkpoints[c], data.Checkpoints[c]);
  WireBridges(data, part, firstEnemy);
}

void BuildLevel(Scene& scene, const LevelTemplateData& level, SceneObject& root) {
  root.AddComponent<LevelBehaviour>();
  const LevelGeometry geometry = BuildLevelGeometry(scene, level, root);
  AddLevelSkinSetters(geometry);
  int enemies = 0;  // enemies are numbered across the level
  for (std::size_t i = 0; i < geometry.Parts.size() && i < level.Parts.size(); ++i)
    BuildPart(scene, level, level.Parts[i], geometry.Parts[i], enemies);
}

std::vector<const ObjectTemplate*> RegisterSet(Scene& scene, LevelSet set) {
  std::vector<const ObjectTemplate*> templates;
  for (LevelTemplateData& data : set.Templates)
    templates.push_back(&RegisterLevelTemplate(scene, std::move(data)));
  return templates;
}

}  // namespace

const ObjectTemplate& RegisterLevelTemplate(Scene& scene, LevelTemplateData data) {
  LevelTemplateStore& store = scene.PerScene<LevelTemplateStore>();
  const LevelTemplateData& kept = store.Data.emplace_back(std::move(data));
  ObjectTemplate& made = store.Templates.emplace_back();
  made.Name = kept.Name;
  made.Build = [&scene, &kept](SceneObject& root) { BuildLevel(scene, kept, root); };
  scene.Templates().Register(made);
  return made;
}

const GameLevelTemplates& RegisterGameLevelTemplates(Scene& scene) {
  LevelTemplateStore& store = scene.PerScene<LevelTemplateStore>();
  GameLevelTemplates& game = store.Game;
  Log& log = scene.GetLog();
  game.Roster = LoadEnemyRoster(EnemyKindDirectory(), log);
  BuildEnemyKindTemplates(scene, game.Roster);
  LevelLoadContext context = DefaultLevelLoadContext();
  context.EnemyKinds = game.Roster.KindNames();
  const std::filesystem::path folder = LevelDirectory();
  game.New = RegisterSet(scene, LoadLevelSet(folder / "new", log, context));
  game.Old = RegisterSet(scene, LoadLevelSet(folder / "old", log, context));
  game.Dashing = RegisterSet(scene, LoadLevelSet(folder / "dashing", log, context));
  game.Checkpoints = RegisterSet(scene, LoadLevelSet(folder / "checkpoints", log, context));
  LevelSet special = LoadLevelSet(folder / "occasional", log, context);
  for (LevelTemplateData& data : special.Templates) {
    if (special.UsesBuiltIn) break;  // no special arena stands in for a missing one
    const bool boss = data.Name == "boss";
    const bool bonus = data.Name == "bonus";
    if (!boss && !bonus) continue;
    const ObjectTemplate& made = RegisterLevelTemplate(scene, std::move(data));
    (boss ? game.Boss : game.Bonus) = &made;
  }
  return game;
}

void FillDifficultyTiers(Scene& scene, const EnemyRoster& roster, LevelDifficultyManager& tiers) {
  std::vector<const ObjectTemplate*>* lists[] = {
      &tiers.SuperEasyBoxerTemplates, &tiers.EasyBoxerTemplates, &tiers.MediumBoxerTemplates,
      &tiers.HardBoxerTemplates, &tiers.BossBoxerTemplates};
  for (std::size_t t = 0; t < kEnemyTierNames.size(); ++t) {
    lists[t]->clear();
    for (const std::string& kind : roster.TierKinds(static_cast<EnemyTier>(t)))
      if (const ObjectTemplate* made = scene.Templates().Find(kind)) lists[t]->push_back(made);
  }
}

}  // namespace sj
