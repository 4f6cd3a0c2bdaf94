#include "content/prefabs/enemy_brain.h"

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/enemies/backflip_goap_action.h"
#include "game/enemies/dodge_shuffle_goap_action.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/hit_goap_action.h"
#include "game/enemies/keep_close_to_target_action.h"
#include "game/enemies/rest_goap_action.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/planner/planner_agent.h"

namespace sj {

namespace {

template <class T>
T& AddAction(SceneObject& hub, EnemyBehaviour& brain) {
  T& action = hub.AddComponent<T>();
  action.enemyBehaviour = &brain;
  return action;
}

void TuneActions(EnemyBrain& brain, const EnemyBrainTuning& tuning) {
  brain.Hit->executionRangeLimit = tuning.HitRange;
  brain.Dodge->actionLockDuration = FloatGenerative::Between(0.4f, 0.7f);
  brain.Dodge->shuffleDistance = FloatGenerative::Between(0.8f, 1.5f);
  brain.Rest->actionDuration = FloatGenerative::Between(1.5f, 3.f);
  brain.Rest->motionDuration = FloatGenerative::Between(0.3f, 0.8f);
  brain.Rest->standDuration = FloatGenerative::Between(0.4f, 1.f);
  brain.KeepClose->executionRangeLimit = tuning.KeepCloseRange;
}

}  // namespace

EnemyBrain GiveEnemyBrain(const BoxerParts& enemy, const EnemyBrainTuning& tuning) {
  EnemyBrain result;
  if (!enemy.Boxer || !enemy.Ragdoll) return result;
  SceneObject& hub = enemy.Boxer->Object();
  Scene& scene = hub.GetScene();
  // One batch, so every reference is in place before the brain and the actions are created.
  scene.BeginCreation();
  result.Agent = &hub.AddComponent<PlannerAgent>();
  result.Agent->FailedPlanningDelay = tuning.FailedPlanningDelay;
  EnemyBehaviour& brain = hub.AddComponent<EnemyBehaviour>();
  result.Brain = &brain;
  brain.GoalState = tuning.GoalState;
  brain.boxerBehaviour = enemy.Boxer;
  brain.bodyTransform = enemy.Ragdoll->PelvisRigidbody;
  brain.goapAgent = result.Agent;
  brain.stamina = 1.f;
  brain.speed = tuning.Speed;
  brain.damageMultiplier = tuning.DamageMultiplier;
  brain.knockbackMultiplier = tuning.KnockbackMultiplier;
  brain.hitDetectionChance = tuning.HitDetectionChance;
  brain.staminaLossRange = tuning.StaminaLossRange;
  brain.staminaRecoverLerpStep = tuning.StaminaRecoverLerpStep;
  // Registration order breaks cost ties: a hit whenever one is usable, then a dodge, a backflip,
  // a rest, and closing in when nothing else is.
  result.Hit = &AddAction<HitGoapAction>(hub, brain);
  result.Dodge = &AddAction<DodgeShuffleGoapAction>(hub, brain);
  result.Backflip = &AddAction<BackflipGoapAction>(hub, brain);
  result.Rest = &AddAction<RestGoapAction>(hub, brain);
  result.KeepClose = &AddAction<KeepCloseToTargetAction>(hub, brain);
  TuneActions(result, tuning);
  scene.EndCreation();
  return result;
}

void ConfigureAsEnemy(Scene& scene, const BoxerParts& enemy, float maxHealth) {
  if (!enemy.Health || !enemy.Movement || !enemy.Boxer) return;
  enemy.Health->DamageLayerMask = scene.Layers().Mask({"Gloves"});
  enemy.Health->SetMaxHealth(maxHealth);
  enemy.Health->MakeVisible(true);
  // A blow pushes them back a little, so they stay within the player's reach.
  enemy.Movement->SetKnockbackMultiplier(0.4f);
  if (GlovesController* gloves = enemy.Boxer->GlovesController.Get())
    gloves->SetGlovesLayer(scene.Layers().NameToLayer("Enemy Gloves"));
}

}  // namespace sj
