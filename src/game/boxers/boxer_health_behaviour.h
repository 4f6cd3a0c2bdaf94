// BoxerHealthBehaviour: a boxer's health and the only way it is hurt: every contact of one of its
// ragdoll's body parts is examined, and a punch source among the touched collider's ancestry
// hands over its damage once; the boxer loses it, is knocked back, plays its hit reaction and
// shows the number. Below 1 it dies once; Revive brings it back where it last stood safely. Player,
// enemies, gloves, cameras and the arena part read and drive it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/animation/animator_parameter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class BalanceBehaviour;
class HealthBarBehaviour;
class IPunchSource;
class MovementBehaviour;
class MovementController;
class RagdollBehaviour;
struct BodyPartCollision;

// Rules:
// - 0 <= current health <= max health after every change. Three readings of death that differ
//   near zero: HasDied() (health fell below 1), IsAlive() (health above 0), IsDead() (exactly 0).
// - A contact with a collider on IgnoreLayerMask never hurts (the ignore mask wins). One on
//   DamageLayerMask counts however soft; any other must be harder than DamageImpulceThreshold.
//   Then the nearest IPunchSource on the collider's object or its ancestors is asked for its
//   damage; none, or 0 damage, changes nothing.
// - A blow knocks the boxer back along the glove's travel flattened onto the floor (never up),
//   at most at MovementBehaviour::MAX_KNOCKBACK_SPEED; how fast its ragdoll may fly is capped
//   by RagdollBehaviour.
// - Falling below height -3 or off the ground (the controller's OnFall) kills at once.
// - Death: the puppet goes Frozen, the balance behaviour now only hears DamageLayerMask, the
//   health bar is hidden, the mover's capsule stops taking part in contacts (the body lies where
//   the ragdoll fell), OnDied is raised (its handlers still read HasDied() false), then the death
//   is recorded; later blows may lower health further but never raise OnDied again. Healing
//   never revives; only Revive() does: it gives the balance behaviour back the layers it heard
//   before the death and the capsule its contacts.
// - The revive point follows the living boxer, refreshed at most every 0.5 s of game time and
//   at every level start and resume, but only where it stands on its feet with floor all around
//   (SAFE_REVIVAL_MARGIN); at an edge the last safe point is kept.
class BoxerHealthBehaviour : public Component {
 public:
  static constexpr ParameterId ReceiveHit{"ReceiveHit"};
  static constexpr ParameterId HitDirection{"HitDirection"};
  static constexpr float DEFAULT_MAX_HEALTH = 500.f;
  static constexpr float DEATH_HEALTH = 1.f;        // below it the boxer dies
  static constexpr float FALL_DEATH_HEIGHT = -3.f;  // the animated root below it: out of the world
  static constexpr float STARTING_POSITION_PERIOD = 0.5f;
  // Floor needed all around a spot, in metres, for a revival to stand a boxer there.
  static constexpr float SAFE_REVIVAL_MARGIN = 1.f;
  static constexpr float HIT_REACTION_SECONDS = 0.05f;

  Event<> OnDied;
  Event<> OnRevived;

  // Set on the template.
  Ref<HealthBarBehaviour> HealthBar;
  Ref<::sj::RagdollBehaviour> RagdollBehaviour;
  Ref<::sj::MovementBehaviour> MovementBehaviour;
  LayerMask IgnoreLayerMask = 0;
  float DamageImpulceThreshold = 4.8f;
  // Set by the player controller ("Enemy Gloves") or the enemy brain ("Gloves").
  LayerMask DamageLayerMask = 0;

  BoxerHealthBehaviour();

  // Full health: current = max, and the bar shows it.
  void Initialize();
  // A new unmodified maximum (the upgraded health); heals to the new maximum.
  void SetMaxHealth(float health);
  // A new multiplier on the unmodified maximum (a big boxer's health scale); heals to it.
  void SetMaxHealthModifier(float modifier);
  // Writes both maxima without healing, for owners that call Initialize() themselves after.
  void OverrideMaxHealth(float maxHealth, float maxHealthWithoutModifier);
  // Adds amount (negative for damage) within 0..max, updates the bar and dies below 1.
  void UpdateHealth(float amount);
  // Back where it last stood, standing, at full health; it can die again.
  void Revive();
  // A push that bypasses the contact path (crowd enemies striking the player).
  void Knockback(const glm::vec3& direction, float time, float power);
  // Shows or hides the health bar's object.
  void MakeVisible(bool makeVisible);

  bool IsAlive() const { return currentHealth > 0.f; }
  bool IsDead() const { return currentHealth == 0.f; }
  // Whether the boxer has died since it was created or last revived.
  bool HasDied() const { return isDead; }
  float CurrentHealth() const { return currentHealth; }
  float MaxHealth() const { return maxHealth; }
  float MaxHealthWithoutModifier() const { return maxHealthWithoutModifier; }
  float MaxHealthModifier() const { return maxHealthModifier; }
  glm::vec3 StartingPosition() const { return startingPosition; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void HandleBodyPartCollision(const BodyPartCollision& collision);
  void HandleFall();
  void RecordStartingPosition(bool placedByLevel);
  void ShowDamage(float damage);
  void Die();
  Routine ReceiveHitAnimation(IPunchSource& source);
  MovementController* Controller() const;
  void Subscribe();
  void Unsubscribe();

  float maxHealth = DEFAULT_MAX_HEALTH;
  float maxHealthWithoutModifier = 0.f;
  float currentHealth = 0.f;
  float maxHealthModifier = 1.f;
  Ref<BalanceBehaviour> balanceBehaviour;
  bool isDead = false;
  LayerMask layersBeforeDeath = kAllLayers;
  bool isHealthBarVisible = false;
  glm::vec3 startingPosition{0.f};
  double previousResetStartingPositionTime = 0.0;

  Subscription collisionSubscription;
  Subscription fallSubscription;
  Subscription levelStartSubscription;
  Subscription levelResumeSubscription;
};

}  // namespace sj
