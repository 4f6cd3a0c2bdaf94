// PartEnemy: what an arena part holds for each of its enemy boxers. Until the enemy brain
// (EnemyBehaviour, enemies/) exists this is the enemy's BoxerBehaviour itself; the brain takes
// its place in this header, and the part, its roster and its queries stay as they are.
#pragma once

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "platform/core/scene_object.h"

namespace sj {

using PartEnemy = BoxerBehaviour;

// The boxer of an enemy.
inline BoxerBehaviour* BoxerOf(PartEnemy& enemy) { return &enemy; }

// The enemy found in a freshly made enemy template (or under a part); null when there is none.
inline PartEnemy* FindEnemy(SceneObject& object) {
  return object.GetComponentInChildren<PartEnemy>(true);
}

// Binds the enemy to its part; the brain will also take over its own set-up here.
inline void InitializeEnemy(PartEnemy& enemy, LevelPart& part) { enemy.Initialize(&part); }

// Where the enemy's body is (its pelvis), the point distances are measured to.
inline const Transform* EnemyBody(PartEnemy& enemy) {
  const RagdollBehaviour* ragdoll = BoxerOf(enemy)->RagdollBehaviour.Get();
  return ragdoll && ragdoll->PelvisRigidbody ? ragdoll->PelvisRigidbody : &enemy.GetTransform();
}

// The point the player punches at (its head).
inline Transform* EnemyHead(PartEnemy& enemy) {
  const RagdollBehaviour* ragdoll = BoxerOf(enemy)->RagdollBehaviour.Get();
  return ragdoll && ragdoll->Head ? ragdoll->Head : &enemy.GetTransform();
}

}  // namespace sj
