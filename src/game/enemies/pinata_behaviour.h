// PinataBehaviour: the piñata of a bonus level. It sways on its rope until something touches it;
// every glove blow that carries damage costs it one of its hits and spills a fan of coins the
// way the glove flew, and the last one bursts it: the level hears that its piñata is destroyed
// (which wins it) and OnBurst tells whoever hands out the bonus award.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace sj {

class RigidBody;
class Transform;
struct ObjectTemplate;

// Rules:
// - When created it starts swaying: every SWING_INTERVAL s a force of 1 along a random direction.
// - Any contact (entering) while HitsLeft > 0 stops the swaying for good. A contact by an object
//   on the "Gloves" layer asks the glove's properties (found on its ancestors) for its damage
//   against HitsLeft as the maximum health; above 0 counts a hit: HitsLeft - 1, the hit
//   particles at the glove, COINS_PER_HIT coins spilled along the glove's travel. At 0 it bursts.
// - A spilled coin is made under the piñata's level at the piñata + a random direction x 0.1 and
//   flies at the travel direction + a random direction.
// - Bursting, once: the piñata goes inactive, the explosion particles play under its level at
//   its position + 0.4 toward -z, OnBurst is raised (the win screen's one-time award), then the
//   piñata's arena part is told (OnPinataDestroyed), which wins the level. Later contacts do
//   nothing.
class PinataBehaviour : public Component {
 public:
  static constexpr int COINS_PER_HIT = 25;
  static constexpr float SWING_INTERVAL = 0.1f;
  static constexpr float SWING_FORCE = 1.f;
  static constexpr float COIN_SCATTER = 0.1f;
  static constexpr float EXPLOSION_BACK_OFFSET = 0.4f;

  PinataBehaviour() {
    OnBurst.Subscribe([] {});
  }

  // Set on the component. Any may be empty (nothing is made for it).
  const ObjectTemplate* CoinTemplate = nullptr;
  const ObjectTemplate* HitParticlesTemplate = nullptr;
  const ObjectTemplate* PinataExplosionParticles = nullptr;
  std::int32_t HitsLeft = 5;

  // Raised once, as the piñata bursts: the win screen sets its one-time award here.
  Event<> OnBurst;

  void OnCreated() override;
  void OnContact(const ContactEvent& contact) override;

  bool IsSwinging() const { return IsRoutineRunning(randomFlunctuations); }
  std::int32_t CoinsSpilled() const { return coinsSpilled; }

 private:
  Routine Swing();
  void StopSwinging();
  void TakeHit(const SceneObject& glove);
  void SpillCoin(const glm::vec3& travelDirection);
  void Burst();
  Transform* LevelParent() const;
  void PlayEffect(const ObjectTemplate* effect, const glm::vec3& at);

  RigidBody* thisBody = nullptr;  // on this object, lives with it
  RoutineHandle randomFlunctuations;
  int glovesLayer = -1;
  std::int32_t coinsSpilled = 0;
};

}  // namespace sj
