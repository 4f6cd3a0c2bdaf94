// LevelPartBehaviour: one arena part of a generated level. It owns the part's player boxer,
// enemy boxers, crowd enemies and checkpoints, swaps the enemies for the roster's when asked,
// tells the player what to aim at, and once the last enemy is down runs a second of slow motion,
// completes and moves its level on.
#pragma once

#include <cstdint>
#include <vector>

#include "game/boxers/boxer_health_behaviour.h"
#include "game/core/level_part.h"
#include "game/enemies/crowds/simple_enemy_behaviour.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class Camera;
class CheckpointBehaviour;
class EnemyBehaviour;
class LevelBehaviour;
class PinataBehaviour;
struct ObjectTemplate;

// Rules:
// - Initialize(level, index): store both, collect the enemies, checkpoints and the player from
//   the part's descendants (the player's boxer is no enemy), replace the enemies if the roster
//   says so, initialise the enemies (list order) and then the player, and switch every boxer off.
// - Replacement: level 1 part 0 always takes the tutorial boxer; otherwise the typed roster (with
//   UseTypedEnemies) or the difficulty tiers (always asked, so its draw happens either way) give
//   the template, used only with UseTypedEnemies or more than one part per level. Replacements
//   are made at the scene root where the old ones stood, last enemy first; a bridge the old one
//   guarded waits for the newcomer.
// - A removal of a listed enemy re-runs the win check; any other removal changes nothing. While
//   an enemy is left the player chooses its target again; when none is left the completion
//   routine starts, once: slow motion (0.2) for a real second, normal speed, CompletePart, and
//   the level's next part (after the last one the level is won).
// - The enemies are the brains (EnemyBehaviour) under the part, not the player's boxer. The part
//   hears each enemy's health die and removes it (the brain only stops thinking).
class LevelPartBehaviour : public LevelPart {
 public:
  static constexpr float SLOW_MOTION_TIME_SCALE = 0.2f;
  static constexpr float SLOW_MOTION_SECONDS = 1.f;  // real time
  static constexpr float PINATA_DELAY = 0.2f;        // game time

  // Set on the component.
  bool isPinataLevel = false;
  Ref<SceneObject> typedEnemiesProvider;  // carries a TempEnemiesProvider

  // The owning level, set by Initialize.
  Ref<::sj::LevelBehaviour> LevelBehaviour;

  void OnCreated() override;
  void OnDestroyed() override;

  void Initialize(::sj::LevelBehaviour* levelBehaviour, std::int32_t levelPartIndex);
  void MakeActive();
  void CompletePart();
  // Switches the part's boxers off again, once the level has moved on to its next part.
  void StandDown() { EnableBoxers(false); }

  const std::vector<Ref<EnemyBehaviour>>& GetEnemies() const { return enemyBoxers; }
  std::span<const Ref<SimpleEnemyBehaviour>> GetSimpleBoxers() const override {
    return simpleEnemies;
  }
  bool HasEnemyBoxers() const override { return !enemyBoxers.empty(); }
  const std::vector<Ref<CheckpointBehaviour>>& GetCheckpoints() const { return checkpoints; }

  void RemoveBoxer(EnemyBehaviour& enemy);
  void RemoveSimpleBoxer(SimpleEnemyBehaviour& enemy) override;
  void OnPinataDestroyed() override;

  // Distances are from `from`, the player's body.
  Transform* GetClosestTarget(const glm::vec3& from) const override;
  Transform* GetClosestCheckpoint(const glm::vec3& from) const override;
  SceneObject* GetClosestEnemy(const glm::vec3& from) const override;
  EnemyBehaviour* GetClosestEnemyBoxer(const glm::vec3& from) const;
  void SwitchOnEnemyBrain(SceneObject& enemy) override;
  // The crowd enemy to aim at: the nearest one on screen, else the nearest one off it.
  Transform* GetClosestSimpleEnemy(const glm::vec3& from) const;

  bool IsComplete() const { return isComplete; }
  std::int32_t LevelPartIndex() const { return levelPartIndex; }
  bool IsCompleting() const { return completing; }

 private:
  void ShowBonusBanner();
  void SpawnCrowds();
  void CollectFromDescendants();
  void ReplaceEnemiesIfNecessary(std::int32_t partIndex, std::int32_t level);
  const ObjectTemplate* ChooseReplacement(std::int32_t partIndex, std::int32_t level,
                                          bool& forced);
  void EnableBoxers(bool enable);
  void HandOverGuards(const EnemyBehaviour& guard, SceneObject& made);
  void CheckIfWin();
  void WatchDeaths();
  void StopWatchingDeaths();
  std::int32_t LevelNumber() const;
  Routine CompleteLevelPartRoutine();
  Routine PinataWinLevelRoutine();

  std::vector<Ref<EnemyBehaviour>> enemyBoxers;
  std::vector<Ref<SimpleEnemyBehaviour>> simpleEnemies;
  bool isComplete = false;
  bool completing = false;  // the completion routine has started
  std::int32_t levelPartIndex = 0;
  Ref<Camera> mainCamera;
  std::vector<Ref<CheckpointBehaviour>> checkpoints;
  Ref<PinataBehaviour> pinata;  // a piñata part's aim point once its enemies are down

  std::vector<Subscription> deathWatches;  // one per enemy boxer's death
  Subscription bonusBannerStart;  // the level's start, for a bonus banner not shown yet
  bool bonusBannerDue = false;
};

}  // namespace sj
