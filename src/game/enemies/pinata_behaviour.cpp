/*
 * Turns physics contacts into hits, coins and finally a burst. A routine pushes the body about
 * until OnContact stops it; the same handler filters for gloves, lets TakeHit judge the blow and
 * calls Burst when the count reaches zero. HitsLeft is the shared gate: once it is 0, contacts are
 * ignored. Coins and effects are placed under the level and not under the piñata, so they outlast
 * its deactivation.
 */
#include "game/enemies/pinata_behaviour.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/core/level_info.h"
#include "game/core/level_part.h"
#include "platform/animation/tween_factory.h"
#include "platform/core/log.h"
#include "platform/core/object_template.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace sj {

void PinataBehaviour::OnCreated() {
  thisBody = GetComponent<RigidBody>();
  glovesLayer = GetScene().Layers().NameToLayer("Gloves");
  // Started last, because the routine uses the body found above.
  randomFlunctuations = StartRoutine(Swing());
}

Routine PinataBehaviour::Swing() {
  while (true) {
    // The wait comes first, so the first push falls one interval after creation.
    co_await WaitSeconds{SWING_INTERVAL};
    if (thisBody) thisBody->AddForce(GetRandom().OnUnitSphere() * SWING_FORCE);
  }
}

void PinataBehaviour::StopSwinging() {
  if (randomFlunctuations.IsSet()) StopRoutine(randomFlunctuations);
}

void PinataBehaviour::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter || !contact.Other || HitsLeft <= 0) return;
  StopSwinging();
  const SceneObject& other = contact.Other->Object();
  // A negative index means the layer was not found; then no contact counts as a blow.
  if (glovesLayer < 0 || other.Layer() != glovesLayer) return;
  TakeHit(other);
  // HitsLeft was above 0 on entry, so 0 here means this very blow took the last hit.
  if (HitsLeft == 0) Burst();
}

void PinataBehaviour::TakeHit(const SceneObject& glove) {
  GlovePropertiesBehaviour* properties = glove.GetComponentInParent<GlovePropertiesBehaviour>(true);
  // The size of the damage does not matter beyond being above 0: a strong glove also takes just
  // one hit per contact.
  if (!properties || properties->GetDamage(static_cast<float>(HitsLeft)) <= 0.f) return;
  --HitsLeft;
  PlayEffect(HitParticlesTemplate, glove.GetTransform().Position());
  // A direction: the path's tangent it comes from is as long as the path is.
  const glm::vec3 tangent = properties->GetTravelDirection();
  // A tangent of (0, 3, 4) becomes (0, 0.6, 0.8). One too short to normalise becomes zero, and the
  // coins then scatter evenly.
  const float length = glm::length(tangent);
  const glm::vec3 travel = length > 1e-5f ? tangent / length : glm::vec3(0.f);
  const std::int32_t before = coinsSpilled;
  for (int i = 0; i < COINS_PER_HIT; ++i) SpillCoin(travel);
  GetLog().Info(
      Concat("Pinata hit: ", HitsLeft, " hits left, ", coinsSpilled - before, " coins spilled"));
}

void PinataBehaviour::SpillCoin(const glm::vec3& travelDirection) {
  if (!CoinTemplate) return;
  Random& random = GetRandom();
  const glm::vec3 at = GetTransform().Position() + random.OnUnitSphere() * COIN_SCATTER;
  SceneObject& coin = GetScene().Instantiate(*CoinTemplate, LevelParent());
  coin.GetTransform().SetPosition(at);
  // Two unit vectors are added, so a coin's speed lies between 0 and 2 and it never starts out
  // against the glove's travel.
  if (RigidBody* body = coin.GetComponentInChildren<RigidBody>(true))
    body->SetVelocity(travelDirection + random.OnUnitSphere());
  ++coinsSpilled;
}

void PinataBehaviour::Burst() {
  const glm::vec3 at = GetTransform().Position() + glm::vec3(0.f, 0.f, -EXPLOSION_BACK_OFFSET);
  Object().SetActive(false);
  PlayEffect(PinataExplosionParticles, at);
  GetLog().Info(Concat("Pinata burst: ", Object().Name(), " (", coinsSpilled, " coins spilled)"));
  OnBurst.Raise();
  if (LevelPart* part = GetComponentInParent<LevelPart>(true)) part->OnPinataDestroyed();
}

// The level the piñata hangs in: coins and effects are cleared with it.
Transform* PinataBehaviour::LevelParent() const {
  // The nearest level is preferred, then the arena part, then the direct parent.
  if (LevelInfo* info = GetComponentInParent<LevelInfo>(true)) return &info->GetTransform();
  if (LevelPart* part = GetComponentInParent<LevelPart>(true)) return &part->GetTransform();
  return GetTransform().Parent();
}

// A one-shot effect: every particle system under it plays, and it goes once the last is over.
void PinataBehaviour::PlayEffect(const ObjectTemplate* effect, const glm::vec3& at) {
  if (!effect) return;
  Scene& scene = GetScene();
  SceneObject& instance = scene.Instantiate(*effect, LevelParent());
  instance.GetTransform().SetPosition(at);
  float lifetime = 0.f;
  for (ParticleSystem* system : instance.GetComponentsInChildren<ParticleSystem>(true)) {
    system->Play();
    // The longest system decides: 1 s plus particles of 0.5 s beside 2 s plus 0.3 s gives 2.3 s.
    lifetime = std::max(lifetime, system->Duration + system->StartLifetime.Max);
  }
  // Waits at least 1 s, even with no particle system. The Ref is checked because the instance may
  // have been cleared with its level by then.
  DelayedCall(scene, std::max(lifetime, 1.f), [&scene, made = Ref<SceneObject>(&instance)] {
    if (SceneObject* gone = made.Get()) scene.Destroy(*gone);
  });
}

}  // namespace sj
