/*
 * Polls the guards until none stands, then opens once and stops polling. OnCreated and Open are a
 * pair: the first lowers the bridge by the depth the second adds back, so Open relies on the
 * sinking having happened. The isOpen flag keeps OnFrame from raising it again.
 */
#include "game/enemies/bridge_behaviour.h"

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/enemies/enemy_behaviour.h"
#include "platform/animation/tween_factory.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace sj {
namespace {

bool IsDown(const EnemyBehaviour* guard) {
  const BoxerBehaviour* boxer = guard ? guard->BoxerBehaviour() : nullptr;
  const BoxerHealthBehaviour* health = boxer ? boxer->BoxerHealthBehaviour.Get() : nullptr;
  // A guard that exists but has no boxer or health component counts as standing, which keeps the
  // bridge closed.
  if (!health) return guard == nullptr;  // a guard that is gone can never stand again
  return health->IsDead() || health->HasDied();
}

}  // namespace

void BridgeBehaviour::OnCreated() {
  Transform& transform = GetTransform();
  glm::vec3 local = transform.LocalPosition();
  local.y -= SINK_DEPTH;
  transform.SetLocalPosition(local);
  if (SceneObject* deck = Bridge.Get()) deck->SetActive(false);
}

bool BridgeBehaviour::AreGuardsDown() const {
  for (const Ref<EnemyBehaviour>& guard : EnemiesToKill)
    if (!IsDown(guard.Get())) return false;
  return true;
}

void BridgeBehaviour::ReplaceGuard(const EnemyBehaviour& old, EnemyBehaviour& fresh) {
  // Runs through the whole list, so a guard entered twice is replaced in both places.
  for (Ref<EnemyBehaviour>& guard : EnemiesToKill)
    if (guard.Get() == &old) guard = Ref<EnemyBehaviour>(&fresh);
}

void BridgeBehaviour::OnFrame() {
  if (isOpen) return;
  const float now = static_cast<float>(GetTime().Now());
  if (now - previousCheckTime <= CHECK_INTERVAL) return;
  // Counts from the actual check and not from the due time, so a long frame leads to one check,
  // with no catching up.
  previousCheckTime = now;
  if (AreGuardsDown()) Open();
}

void BridgeBehaviour::Open() {
  isOpen = true;
  if (SceneObject* deck = Bridge.Get()) deck->SetActive(true);
  Transform& transform = GetTransform();
  // The target is relative to the sunken position: a bridge placed at local y 2 waits at -8 and
  // rises to 2.
  TweenMoveLocalY(transform, transform.LocalPosition().y + SINK_DEPTH, RISE_TIME);
  GetLog().Info(
      Concat("Bridge risen: ", Object().Name(), " (", EnemiesToKill.size(), " guards down)"));
}

}  // namespace sj
