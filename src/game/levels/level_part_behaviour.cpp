#include "game/levels/level_part_behaviour.h"

#include "game/core/level_manager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/core/level_settings.h"
#include "game/core/time_scale_manager.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/enemies/bridge_behaviour.h"
#include "game/enemies/crowds/crowd_spawner.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/pinata_behaviour.h"
#include "game/generation/level_difficulty_manager.h"
#include "game/generation/temp_enemies_provider.h"
#include "game/levels/checkpoint_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/player/player_behaviour.h"
#include "game/screens/bonus_level_panel.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/planner/planner_agent.h"
#include "platform/render/camera.h"

namespace sj {
namespace {

// The point the player punches at: the enemy's head (its body when the ragdoll has none).
Transform* EnemyHead(const EnemyBehaviour& enemy) {
  const BoxerBehaviour* boxer = enemy.BoxerBehaviour();
  const RagdollBehaviour* ragdoll = boxer ? boxer->RagdollBehaviour.Get() : nullptr;
  return ragdoll && ragdoll->Head ? ragdoll->Head : enemy.BodyTransform();
}

// The object the enemy's boxer stands on: what is switched on and off, and replaced.
SceneObject* EnemyRoot(const EnemyBehaviour& enemy) {
  BoxerBehaviour* boxer = enemy.BoxerBehaviour();
  return boxer ? &boxer->BoxerRoot() : nullptr;
}

}  // namespace

void LevelPartBehaviour::OnCreated() { mainCamera = Ref<Camera>(Camera::Main(GetScene())); }

// The death handlers capture this part, so they are dropped before the base class goes on with its
// own teardown.
void LevelPartBehaviour::OnDestroyed() {
  StopWatchingDeaths();
  LevelPart::OnDestroyed();
}

// --- Set-up --------------------------------------------------------------------------------------

void LevelPartBehaviour::Initialize(::sj::LevelBehaviour* levelBehaviour,
                                    std::int32_t partIndex) {
  LevelBehaviour = Ref<::sj::LevelBehaviour>(levelBehaviour);
  levelPartIndex = partIndex;
  // The order of these steps matters. Crowds are spawned before collecting, so that figures placed
  // under the part are listed. Enemies are replaced before they are initialised and watched, so
  // that both steps reach the newcomers and not the boxers about to be destroyed. Switching off
  // comes last, when the lists are final.
  SpawnCrowds();
  CollectFromDescendants();
  ReplaceEnemiesIfNecessary(levelPartIndex, LevelNumber());
  for (const Ref<EnemyBehaviour>& enemy : enemyBoxers)
    if (EnemyBehaviour* e = enemy.Get()) e->Initialize(*this);
  if (PlayerBehaviour* player = Player.Get()) player->Initialize(this);
  WatchDeaths();
  EnableBoxers(false);
}

void LevelPartBehaviour::SpawnCrowds() {
  std::vector<CrowdSpawner*> spawners;
  Object().GetComponentsInChildren<CrowdSpawner>(spawners, true);
  const std::int32_t level = LevelNumber();
  for (CrowdSpawner* spawner : spawners) spawner->Spawn(level);
}

// Rebuilds each list from what stands under the part at this moment. Replacement enemies are made
// without a parent, so calling this again after ReplaceEnemiesIfNecessary would not find them.
void LevelPartBehaviour::CollectFromDescendants() {
  PlayerBehaviour* player = Object().GetComponentInChildren<PlayerBehaviour>(true);
  Player = Ref<PlayerBehaviour>(player);
  const BoxerBehaviour* playerBoxer = player ? player->BoxerBehaviour.Get() : nullptr;
  enemyBoxers.clear();
  std::vector<EnemyBehaviour*> found;
  Object().GetComponentsInChildren<EnemyBehaviour>(found, true);
  // Without a player, or with a player that has no boxer, playerBoxer is null, and the same
  // comparison then leaves out brains that have no boxer.
  for (EnemyBehaviour* enemy : found)
    if (enemy->BoxerBehaviour() != playerBoxer) enemyBoxers.emplace_back(enemy);
  checkpoints.clear();
  std::vector<CheckpointBehaviour*> points;
  Object().GetComponentsInChildren<CheckpointBehaviour>(points, true);
  for (CheckpointBehaviour* point : points) checkpoints.emplace_back(point);
  simpleEnemies.clear();
  std::vector<SimpleEnemyBehaviour*> crowd;
  Object().GetComponentsInChildren<SimpleEnemyBehaviour>(crowd, true);
  for (SimpleEnemyBehaviour* figure : crowd) simpleEnemies.emplace_back(figure);
  pinata = Ref<PinataBehaviour>(Object().GetComponentInChildren<PinataBehaviour>(true));
}

// The number comes from the LevelInfo found through the part's parents; with none it is 0, and
// that 0 is what the crowd spawners and the replacement choice receive.
std::int32_t LevelPartBehaviour::LevelNumber() const {
  const LevelInfo* info = GetComponentInParent<LevelInfo>(true);
  return info ? info->Level : 0;
}

const ObjectTemplate* LevelPartBehaviour::ChooseReplacement(std::int32_t partIndex,
                                                            std::int32_t level, bool& forced) {
  SceneObject* providerObject = typedEnemiesProvider.Get();
  TempEnemiesProvider* typed =
      providerObject ? providerObject->GetComponent<TempEnemiesProvider>() : nullptr;
  // The tutorial case is decided before the settings are looked at, so it holds whatever they say.
  // Without a typed roster it gives null, and the enemies already in the part stay.
  forced = level == TempEnemiesProvider::TUTORIAL_LEVEL && partIndex == 0;
  if (forced) return typed ? typed->TutorialBoxer : nullptr;
  const LevelSettings* settings = FindLevelSettings(GetScene());
  if (settings && settings->UseTypedEnemies) return typed ? typed->GetTemplate(level) : nullptr;
  LevelDifficultyManager* difficulty = LevelDifficultyManager::Instance(GetScene());
  return difficulty ? difficulty->GetRandomEnemyBasedOnProgress(partIndex, level) : nullptr;
}

void LevelPartBehaviour::ReplaceEnemiesIfNecessary(std::int32_t partIndex, std::int32_t level) {
  bool forced = false;
  // The template is chosen before the settings are tested because the difficulty tiers draw at
  // random: returning earlier would skip a draw and could change the ones after it.
  const ObjectTemplate* replacement = ChooseReplacement(partIndex, level, forced);
  if (!replacement) return;
  const LevelSettings* settings = FindLevelSettings(GetScene());
  const bool typed = settings && settings->UseTypedEnemies;
  const bool manyParts = settings && settings->PartsPerLevel > 1;
  // With one part per level, no typed roster and no tutorial case, the chosen template is dropped
  // and the placed enemies stay.
  if (!forced && !typed && !manyParts) return;

  Scene& scene = GetScene();
  std::vector<Ref<EnemyBehaviour>> replaced;
  // Enemies are taken from the back, so the list comes out reversed: A, B, C become the
  // replacements of C, B, A. Initialize later walks the list in that new order. An entry without a
  // brain or a boxer is dropped from the list and gets no replacement.
  while (!enemyBoxers.empty()) {
    EnemyBehaviour* enemy = enemyBoxers.back().Get();
    enemyBoxers.pop_back();
    SceneObject* old = enemy ? EnemyRoot(*enemy) : nullptr;
    if (!old) continue;
    const glm::vec3 position = old->GetTransform().Position();
    const glm::quat rotation = old->GetTransform().Rotation();
    scene.Destroy(*old);  // deferred: the old brain is still there to hand its guards over
    SceneObject& made = scene.Instantiate(*replacement, position, rotation);
    // An instance without a brain is not listed, so the win check does not wait for it.
    if (auto* fresh = made.GetComponentInChildren<EnemyBehaviour>(true)) replaced.emplace_back(fresh);
    HandOverGuards(*enemy, made);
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

// Three kinds of fighter are switched in three ways: the player through the parent of its
// transform, an enemy through its boxer's root, and a crowd figure through its own Initialize.
// That last call therefore runs on set-up, on activation and on standing down, not just once.
void LevelPartBehaviour::EnableBoxers(bool enable) {
  if (PlayerBehaviour* player = Player.Get()) {
    if (Transform* parent = player->GetTransform().Parent()) parent->Object().SetActive(enable);
  }
  for (const Ref<EnemyBehaviour>& enemy : enemyBoxers)
    if (SceneObject* root = enemy ? EnemyRoot(*enemy) : nullptr) root->SetActive(enable);
  for (const Ref<SimpleEnemyBehaviour>& figure : simpleEnemies)
    if (SimpleEnemyBehaviour* f = figure.Get()) f->Initialize(enable);
}

// --- Life ----------------------------------------------------------------------------------------

void LevelPartBehaviour::MakeActive() {
  if (isPinataLevel) ShowBonusBanner();
  EnableBoxers(true);
  OnPartStart.Raise();
}

// The banner belongs to play: a part made current under the start screen (as a level's first
// part is, while it is prepared) shows it when its level starts, not behind the start screen.
void LevelPartBehaviour::ShowBonusBanner() {
  LevelManager* levels = LevelManager::Instance(GetScene());
  if (!levels || levels->LevelState() == LevelStateType::Playing) {
    PanelRegistry::Of(GetScene()).Open<BonusLevelPanel>();
    return;
  }
  bonusBannerDue = true;
  if (!bonusBannerStart)
    bonusBannerStart = levels->OnLevelStart.SubscribeScoped([this] {
      if (!bonusBannerDue) return;
      bonusBannerDue = false;
      PanelRegistry::Of(GetScene()).Open<BonusLevelPanel>();
    });
}

// A repeated call does nothing. The flag is set before the event is raised, so a listener that
// calls back in returns at once and the event is not raised twice.
void LevelPartBehaviour::CompletePart() {
  if (isComplete) return;
  isComplete = true;
  OnPartComplete.Raise();
}

// The enemy is matched by address. A second removal of the same enemy finds nothing and returns
// before the win check, so it can neither retarget the player nor start the completion.
void LevelPartBehaviour::RemoveBoxer(EnemyBehaviour& enemy) {
  auto it = std::find_if(enemyBoxers.begin(), enemyBoxers.end(),
                         [&](const Ref<EnemyBehaviour>& e) { return e.Get() == &enemy; });
  if (it == enemyBoxers.end()) return;
  enemyBoxers.erase(it);
  CheckIfWin();
}

void LevelPartBehaviour::RemoveSimpleBoxer(SimpleEnemyBehaviour& enemy) {
  auto it = std::find_if(simpleEnemies.begin(), simpleEnemies.end(),
                         [&](const Ref<SimpleEnemyBehaviour>& e) { return e.Get() == &enemy; });
  if (it == simpleEnemies.end()) return;
  simpleEnemies.erase(it);
  CheckIfWin();
}

// Boxers and crowd figures both count: with no boxers and one figure left, the player picks a new
// target and the part goes on.
void LevelPartBehaviour::CheckIfWin() {
  if (!enemyBoxers.empty() || !simpleEnemies.empty()) {
    if (PlayerBehaviour* player = Player.Get()) player->SetupTarget();
    return;
  }
  // isComplete turns true only at the end of the routine, after its waits. completing covers the
  // time in between, when a further call would otherwise start a second routine.
  if (isComplete || completing) return;
  completing = true;
  StartRoutine(CompleteLevelPartRoutine());
}

void LevelPartBehaviour::OnPinataDestroyed() { StartRoutine(PinataWinLevelRoutine()); }

Routine LevelPartBehaviour::PinataWinLevelRoutine() {
  co_await WaitSeconds{PINATA_DELAY};
  // The flags are tested after the wait because the last enemy may fall during those 0.2 seconds
  // and start the completion itself.
  if (isComplete || completing) co_return;
  completing = true;
  StartRoutine(CompleteLevelPartRoutine());
}

// The slow motion eases in and out through the time-scale manager; the second is real time, so
// the slowed game does not stretch it.
Routine LevelPartBehaviour::CompleteLevelPartRoutine() {
  if (TimeScaleManager* time = TimeScaleManager::Instance(GetScene()))
    time->TargetTimeScale = SLOW_MOTION_TIME_SCALE;
  // At a time scale of 0.2, one second of game time would last about five real seconds.
  co_await WaitRealSeconds{SLOW_MOTION_SECONDS};
  // The manager is looked up again rather than kept across the wait, as it may have gone in the
  // meantime.
  if (TimeScaleManager* time = TimeScaleManager::Instance(GetScene())) time->TargetTimeScale = 1.f;
  // The last enemy can fall while the player is down: the part then waits for the revived player
  // to play on, since completing it now would end the part under a lost level, which no win
  // could follow.
  co_await WaitUntil([this] {
    const LevelManager* levels = LevelManager::Instance(GetScene());
    // A scene without a level manager counts as playing, so the routine does not wait forever
    // there.
    return !levels || levels->LevelState() == LevelStateType::Playing;
  });
  // The part is marked complete and its listeners told before the level activates the next one.
  CompletePart();
  if (::sj::LevelBehaviour* level = LevelBehaviour.Get()) level->ActivateNextLevelPart();
  // With several parts per level an interstitial follows every part but the last, once the
  // publisher's ads exist.
}

// The part hears each enemy die, also one whose brain is not thinking yet (checkpoint levels).
void LevelPartBehaviour::WatchDeaths() {
  // Old watches are cleared first, so watching again does not make one death arrive twice.
  StopWatchingDeaths();
  for (const Ref<EnemyBehaviour>& enemy : enemyBoxers) {
    const EnemyBehaviour* e = enemy.Get();
    BoxerBehaviour* boxer = e ? e->BoxerBehaviour() : nullptr;
    BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
    // An enemy without a health component gets no watch, so its removal has to come from a direct
    // RemoveBoxer call.
    if (!health) continue;
    // The handler holds a reference and resolves it when the event comes, so an enemy already gone
    // is ignored. It changes enemyBoxers but not deathWatches, so no subscription is dropped while
    // its own event is being raised.
    deathWatches.push_back(health->OnDied.SubscribeScoped([this, who = enemy] {
      if (EnemyBehaviour* dead = who.Get()) RemoveBoxer(*dead);
    }));
  }
}

void LevelPartBehaviour::StopWatchingDeaths() {
  deathWatches.clear();
}

// --- Targets -------------------------------------------------------------------------------------

EnemyBehaviour* LevelPartBehaviour::GetClosestEnemyBoxer(const glm::vec3& from) const {
  // The search starts at infinity, so the first live enemy is taken, and an equal distance does
  // not replace it: with distances 4, 2 and 2 the second enemy wins. The result is null when no
  // live enemy is listed.
  EnemyBehaviour* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<EnemyBehaviour>& enemy : enemyBoxers) {
    EnemyBehaviour* e = enemy.Get();
    if (!e) continue;
    const float distance = glm::distance(from, e->BodyPosition());
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = e;
  }
  return best;
}

SceneObject* LevelPartBehaviour::GetClosestEnemy(const glm::vec3& from) const {
  EnemyBehaviour* enemy = GetClosestEnemyBoxer(from);
  ::sj::BoxerBehaviour* boxer = enemy ? enemy->BoxerBehaviour() : nullptr;
  return boxer ? &boxer->Object() : nullptr;
}

void LevelPartBehaviour::SwitchOnEnemyBrain(SceneObject& enemy) {
  auto* brain = enemy.GetComponentInChildren<EnemyBehaviour>(true);
  // A brain that belongs to another part is left alone, so an enemy is woken only by the part it
  // was bound to.
  if (brain && brain->LevelPart() == this) brain->SwitchBrain(true);
}

// An enemy on screen is preferred to a nearer one off it.
Transform* LevelPartBehaviour::GetClosestSimpleEnemy(const glm::vec3& from) const {
  const Camera* camera = mainCamera.Get();
  SimpleEnemyBehaviour* onScreen = nullptr;
  SimpleEnemyBehaviour* offScreen = nullptr;
  float onDistance = std::numeric_limits<float>::infinity();
  float offDistance = std::numeric_limits<float>::infinity();
  for (const Ref<SimpleEnemyBehaviour>& figure : simpleEnemies) {
    SimpleEnemyBehaviour* f = figure.Get();
    if (!f) continue;
    const glm::vec3 at = f->Position();
    const float distance = glm::distance(from, at);
    const bool seen = SimpleEnemyBehaviour::InView(camera, at);
    // The references choose which pair of best figure and distance this one competes in, so a
    // single pass finds both nearest figures. With one at 3 off screen and one at 8 on screen, the
    // one at 8 is returned.
    SimpleEnemyBehaviour*& best = seen ? onScreen : offScreen;
    float& bestDistance = seen ? onDistance : offDistance;
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = f;
  }
  SimpleEnemyBehaviour* chosen = onScreen ? onScreen : offScreen;
  return chosen ? chosen->HitTargetTransform() : nullptr;
}

// The kind of target outranks distance: a boxer 12 away is chosen over a crowd figure 2 away. The
// piñata comes last and counts only while it is active in the scene.
Transform* LevelPartBehaviour::GetClosestTarget(const glm::vec3& from) const {
  if (EnemyBehaviour* enemy = GetClosestEnemyBoxer(from)) return EnemyHead(*enemy);
  if (Transform* simple = GetClosestSimpleEnemy(from)) return simple;
  const PinataBehaviour* hanging = pinata.Get();
  return hanging && hanging->Object().ActiveInHierarchy() ? &hanging->GetTransform() : nullptr;
}

Transform* LevelPartBehaviour::GetClosestCheckpoint(const glm::vec3& from) const {
  Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<CheckpointBehaviour>& checkpoint : checkpoints) {
    CheckpointBehaviour* c = checkpoint.Get();
    // Reached checkpoints are passed over, so the result moves on along the part and is null once
    // none is left.
    if (!c || c->IsReached()) continue;
    const float distance = glm::distance(from, c->GetTransform().Position());
    if (distance >= bestDistance) continue;
    bestDistance = distance;
    best = &c->GetTransform();
  }
  return best;
}

}  // namespace sj
