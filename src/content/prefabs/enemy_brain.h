// Gives an enemy boxer its brain: a planner agent, the enemy brain and its five actions (hit,
// dodge, backflip, rest, keep close) on the boxer's hub, with the game's tuning values. Scenes
// call it on enemy boxers they place; the arena part (or the scene) then initialises the brain.
#pragma once

#include <glm/vec2.hpp>

#include "content/prefabs/boxer_templates.h"
#include "game/enemies/boxer_state_name.h"

namespace sj {

class BackflipGoapAction;
class Scene;
class DodgeShuffleGoapAction;
class EnemyBehaviour;
class HitGoapAction;
class KeepCloseToTargetAction;
class PlannerAgent;
class RestGoapAction;

// What an enemy kind tunes of its brain (assets/enemies/README.md); the defaults are the brain's.
struct EnemyBrainTuning {
  BoxerStateName GoalState = BoxerStateName::HitPerformed;
  float Speed = 1.5f;
  float DamageMultiplier = 1.f;  // on the economy's glove damage for the level
  float KnockbackMultiplier = 1.f;
  float HitDetectionChance = 0.5f;
  glm::vec2 StaminaLossRange{0.5f, 1.f};  // lost per own punch
  float StaminaRecoverLerpStep = 0.01f;   // per physics step
  float HitRange = 2.5f;        // the hit's execution range: within an arm's reach
  float KeepCloseRange = 1.8f;  // how close keep-close walks
  float FailedPlanningDelay = 0.5f;
};

struct EnemyBrain {
  PlannerAgent* Agent = nullptr;
  EnemyBehaviour* Brain = nullptr;
  HitGoapAction* Hit = nullptr;
  DodgeShuffleGoapAction* Dodge = nullptr;
  BackflipGoapAction* Backflip = nullptr;
  RestGoapAction* Rest = nullptr;
  KeepCloseToTargetAction* KeepClose = nullptr;
};

// Adds the brain to a boxer made from the boxer templates (its hub must not be initialised yet;
// EnemyBehaviour::Initialize does that). Null pieces in `enemy` give an empty result.
EnemyBrain GiveEnemyBrain(const BoxerParts& enemy, const EnemyBrainTuning& tuning = {});

// What the enemy brain will do for its boxer once it exists: take damage from the player's
// gloves only, show its health bar, give way a little to a blow and wear the enemies' gloves.
void ConfigureAsEnemy(Scene& scene, const BoxerParts& enemy, float maxHealth);

}  // namespace sj
