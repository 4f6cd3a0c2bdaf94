// The levels of the game as object templates: one per level template of assets/levels/, registered
// by its name. Building one lays out its geometry, puts the level on the root and an arena part on
// every "Part N" object with that part's player boxer at its spawn, an enemy boxer at each of its
// enemy spawns and a checkpoint behaviour in each of its checkpoint volumes; the level controller
// then wires them.
#pragma once

#include <vector>

#include "content/levels/enemy_kind.h"
#include "content/levels/level_template.h"
#include "platform/core/object_template.h"

namespace sj {

class LevelDifficultyManager;
class Scene;

// The registered templates of the shipped sets. Pointers live as long as the scene.
struct GameLevelTemplates {
  std::vector<const ObjectTemplate*> New;
  std::vector<const ObjectTemplate*> Old;
  std::vector<const ObjectTemplate*> Dashing;
  std::vector<const ObjectTemplate*> Checkpoints;
  const ObjectTemplate* Boss = nullptr;   // the boss arena, occasional/boss.json
  const ObjectTemplate* Bonus = nullptr;  // the piñata arena, occasional/bonus.json
  EnemyRoster Roster;
};

// Loads the four sets, the special arenas and the enemy kinds (their boxer templates are
// registered too) and registers one level template per file. Bad files are logged and left out.
const GameLevelTemplates& RegisterGameLevelTemplates(Scene& scene);

// One level template from data, registered under data.Name (replacing one of the same name).
const ObjectTemplate& RegisterLevelTemplate(Scene& scene, LevelTemplateData data);

// Fills the difficulty manager's five tiers with the boxer templates of the roster's kinds.
void FillDifficultyTiers(Scene& scene, const EnemyRoster& roster, LevelDifficultyManager& tiers);

}  // namespace sj
