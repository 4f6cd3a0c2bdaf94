#include "game/levels/level_part_behaviour.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "game/core/level_info.h"
#include "game/core/level_settings.h"
#include "game/core/time_scale_manager.h"
#include "game/enemies/bridge_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/pinata_behaviour.h"
#include "game/generation/level_difficulty_manager.h"
#include "game/generation/temp_enemies_provider.h"
#include "game/levels/checkpoint_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace sj {

void LevelPartBehaviour::OnCreated() { mainCamera = Ref<Camera>(Camera::Main(GetScene())); }

void LevelPartBehaviour::OnDestroyed() {
  StopWatchingDeaths();
  LevelPart::OnDestroyed();
}

// --- Set-up --------------------------------------------------------------------------------------

void LevelPartBehaviour::Initialize(::sj::LevelBehaviour* levelBehaviour,
                                    std::int32_t partIndex) {
  LevelBehaviour = Ref<::sj::LevelBehaviour>(levelBehaviour);
  levelPartIndex = partIndex;
  // Crowd spawners come with the crowd enemies; until then no crowd is spawned here.
  CollectFromDescendants();
  ReplaceEnemiesIfNecessary(levelPartIndex, LevelNumber());
  for (const Ref<PartEnemy>& enemy : enemyBoxers)
    if (PartEnemy* e = enemy.Get()) InitializeEnemy(*e, *this);
  if (PlayerBehaviour* player = Player.Get()) player->Initialize(this);
  WatchDeaths();
  EnableBoxers(false);
}

void LevelPartBehaviour::CollectFromDescendants() {
  PlayerBehaviour* player = Object().GetComponentInChildren<PlayerBehaviour>(true);
  Player = Ref<PlayerBehaviour>(player);
  const BoxerBehaviour* playerBoxer = player ? player->BoxerBehaviour.Get() : nullptr;
  enemyBoxers.clear();
  std::vector<PartEnemy*> found;
  Object().GetComponentsInChildren<PartEnemy>(found, true);
  for (PartEnemy* enemy : found)
    if (BoxerOf(*enemy) != playerBoxer) enemyBoxers.emplace_back(enemy);
  checkpoints.clear();
  std::vector<CheckpointBehaviour*> points;
  Object().GetComponentsInChildren<CheckpointBehaviour>(points, true);
  for (CheckpointBehaviour* point : points) checkpoints.emplace_back(point);
  pinata = Ref<PinataBehaviour>(Object().GetComponentInChildren<PinataBehaviour>(true));
}

std::int32_t LevelPartBehaviour::LevelNumber() const {
  const LevelInfo* info = GetComponentInParent<LevelInfo>(true);
  return info ? info->Level : 0;
}

const ObjectTemplate* LevelPartBehaviour::ChooseReplacement(std::int32_t partIndex,
                                                            std::int32_t level, bool& forced) {
  SceneObject* providerObject = typedEnemiesProvider.Get();
  TempEnemiesProvider* typed =
      providerObject ? providerObject->GetComponent<TempEnemiesProvider>() : nullptr;
  forced = level == TempEnemiesProvider::TUTORIAL_LEVEL && partIndex == 0;
  if (forced) return typed ? typed->TutorialBoxer : nullptr;
  const LevelSettings* settings = FindLevelSettings(GetScene());
  if (settings && settings->UseTypedEnemies) return typed ? typed->GetTemplate(level) : nullptr;
  LevelDifficultyManager* difficulty = LevelDifficultyManager::Instance(GetScene());
  return difficulty ? difficulty->GetRandomEnemyBasedOnProgress(partIndex, level) : nullptr;
}

void LevelPartBehaviour::ReplaceEnemiesIfNecessary(std::int32_t partIndex, std::int32_t level) {
  bool forced = false;
  const ObjectTemplate* replacement = ChooseReplacement(partIndex, level, forced);
  if (!replacement) return;
  const LevelSettings* settings = FindLevelSettings(GetScene());
  const bool typed = settings && settings->UseTypedEnemies;
  const bool manyParts = settings && settings->PartsPerLevel > 1;
  if (!forced && !typed && !manyParts) return;

  Scene& scene = GetScene();
  std::vector<Ref<PartEnemy>> replaced;
  while (!enemyBoxers.empty()) {
    PartEnemy* enemy = enemyBoxers.back().Get();
    enemyBoxers.pop_back();
    if (!enemy) continue;
    SceneObject& old = BoxerOf(*enemy)->BoxerRoot();
    const glm::vec3 position = old.GetTransform().Position();
    const glm::quat rotation = old.GetTransform().Rotation();
    const EnemyBehaviour* guard = old.GetComponentInChildren<EnemyBehaviour>(true);
    scene.Destroy(old);
    SceneObject& made = scene.Instantiate(*replacement, position, rotation);
    if (PartEnemy* fresh = FindEnemy(made)) replaced.emplace_back(fresh);
    if (guard) HandOverGuards(*guard, made);
  }
  enemyBoxers = std::move(replaced);
}

// A bridge guarded by the enemy that stood here waits for its replacement.
void LevelPartBehaviour::HandOverGuards(const EnemyBehaviour& guard, SceneObject& made) {
  EnemyBehaviour* fresh = made.GetComponentInChildren<EnemyBehaviour>(true);
  if (!fresh) return;
  std::vector<BridgeBehaviour*> bridges;
  Object().GetComponentsInChildren<BridgeBehaviour>(bridges, true);
  for (BridgeBehaviour* bridge : bridges) bridge->ReplaceGuard(guard, *fresh);
}

void LevelPartBehaviour::EnableBoxers(bool enable) {
  if (PlayerBehaviour* player = Player.Get()) {
    if (Transform* parent = player->GetTransform().Parent()) parent->Object().SetActive(enable);
  }
  for (const Ref<PartEnemy>& enemy : enemyBoxers)
    if (PartEnemy* e = enemy.Get()) BoxerOf(*e)->BoxerRoot().SetActive(enable);
}

// --- Life ----------------------------------------------------------------------------------------

void LevelPartBehaviour::MakeActive() {
  // The bonus-level screen opens here for piñata parts once it exists.
  EnableBoxers(true);
  OnPartStart.Raise();
}

void LevelPartBehaviour::CompletePart() {
  if (isComplete) return;
  isComplete = true;
  OnPartComplete.Raise();
}

void LevelPartBehaviour::RemoveBoxer(PartEnemy& enemy) {
  auto it = std::find_if(enemyBoxers.begin(), enemyBoxers.end(),
                         [&](const Ref<PartEnemy>& e) { return e.Get() == &enemy; });
  if (it == enemyBoxers.end()) return;
  enemyBoxers.erase(it);
  CheckIfWin();
}

void LevelPartBehaviour::RemoveSimpleBoxer(Component& enemy) {
  auto it = std::find_if(simpleEnemies.begin(), simpleEnemies.end(),
                         [&](const Ref<Component>& e) { return e.Get() == &enemy; });
  if (it == simpleEnemies.end()) return;
  simpleEnemies.erase(it);
  CheckIfWin();
}

void LevelPartBehaviour::CheckIfWin() {
  if (!enemyBoxers.empty() || !simpleEnemies.empty()) {
    if (PlayerBehaviour* player = Player.Get()) player->SetupTarget();
    return;
  }
  if (isComplete || completing) return;
  completing = true;
  StartRoutine(CompleteLevelPartRoutine());
}

void LevelPartBehaviour::OnPinataDestroyed() { StartRoutine(PinataWinLevelRoutine()); }

Routine LevelPartBehaviour::PinataWinLevelRoutine() {
  co_await WaitSeconds{PINATA_DELAY};
  if (isComplete || completing) co_return;
  completing = true;
  StartRoutine(CompleteLevelPartRoutine());
}

// The slow motion eases in and out through the time-scale manager; the second is real time, so
// the slowed game does not stretch it.
Routine LevelPartBehaviour::CompleteLevelPartRoutine() {
  if (TimeScaleManager* time = TimeScaleManager::Instance(GetScene()))
    time->TargetTimeScale = SLOW_MOTION_TIME_SCALE;
  co_await WaitRealSeconds{SLOW_MOTION_SECONDS};
  if (TimeScaleManager* time = TimeScaleManager::Instance(GetScene())) time->TargetTimeScale = 1.f;
  CompletePart();
  if (::sj::LevelBehaviour* level = LevelBehaviour.Get()) level->ActivateNextLevelPart();
  // With several parts per level an interstitial follows every part but the last, once the
  // publisher's ads exist.
}

// Until the brain removes its own boxer, the part hears each enemy die.
void LevelPartBehaviour::WatchDeaths() {
  StopWatchingDeaths();
  for (const Ref<PartEnemy>& enemy : enemyBoxers) {
    PartEnemy* e = enemy.Get();
    BoxerHealthBehaviour* health = e ? BoxerOf(*e)->BoxerHealthBehaviour.Get() : nullptr;
    if (!health) continue;
    deathWatches.push_back(health->OnDied.SubscribeScoped([this, who = enemy] {
      if (PartEnemy* dead = who.Get()) RemoveBoxer(*dead);
    }));
  }
}

void LevelPartBehaviour::StopWatchingDeaths() {
  deathWatches.clear();
}

// --- Targets -------------------------------------------------------------------------------------

PartEnemy* LevelPartBehaviour::GetClosestEnemyBoxer(const glm::vec3& from) const {
  PartEnemy* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<PartEnemy>& enemy : enemyBoxers) {
    PartEnemy* e = enemy.Get();
    if (!e) continue;
    const float distance = glm::distance(from, EnemyBody(*e)->Position());
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = e;
  }
  return best;
}

SceneObject* LevelPartBehaviour::GetClosestEnemy(const glm::vec3& from) const {
  PartEnemy* enemy = GetClosestEnemyBoxer(from);
  return enemy ? &BoxerOf(*enemy)->Object() : nullptr;
}

Transform* LevelPartBehaviour::GetClosestSimpleEnemy(const glm::vec3& /*from*/) const {
  return nullptr;
}

Transform* LevelPartBehaviour::GetClosestTarget(const glm::vec3& from) const {
  if (PartEnemy* enemy = GetClosestEnemyBoxer(from)) return EnemyHead(*enemy);
  if (Transform* simple = GetClosestSimpleEnemy(from)) return simple;
  const PinataBehaviour* hanging = pinata.Get();
  return hanging && hanging->Object().ActiveInHierarchy() ? &hanging->GetTransform() : nullptr;
}

Transform* LevelPartBehaviour::GetClosestCheckpoint(const glm::vec3& from) const {
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<CheckpointBehaviour>& checkpoint : checkpoints) {
    CheckpointBehaviour* c = checkpoint.Get();
    if (!c || c->IsReached()) continue;
    const float distance = glm::distance(from, c->GetTransform().Position());
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = &c->GetTransform();
  }
  return best;
}

}  // namespace sj
