#include "game/boxers/boxer_health_behaviour.h"

#include <algorithm>
#include <charconv>

#include "game/audio/game_sounds.h"
#include "game/boxers/health_bar_behaviour.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/punch_source.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_manager.h"
#include "game/feedback/effects_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/ragdoll.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

constexpr float kHitDirectionReach = 0.1f;  // a source this far to a side reads fully from it
constexpr glm::vec3 kDamageTextRise{0.f, 0.2f, 0.f};
constexpr float kDamageTextScatter = 0.1f;

}  // namespace

BoxerHealthBehaviour::BoxerHealthBehaviour() {
  // One empty handler each, so raising never meets an empty list.
  OnDied.Subscribe([] {});
  OnRevived.Subscribe([] {});
}

void BoxerHealthBehaviour::OnCreated() {
  if (::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get())
    balanceBehaviour = ragdoll->BalanceBehaviour;
  const HealthBarBehaviour* bar = HealthBar.Get();
  // Die hides the bar, so Revive needs to know whether this boxer showed one to begin with.
  isHealthBarVisible = bar && bar->Object().ActiveSelf();
  // A boxer left at its template's health has that health as its unmodified maximum, so a
  // health scale or a revive works from it rather than from nothing.
  if (maxHealthWithoutModifier <= 0.f && maxHealthModifier != 0.f)
    maxHealthWithoutModifier = maxHealth / maxHealthModifier;
  Initialize();
}

void BoxerHealthBehaviour::OnFirstFrame() { RecordStartingPosition(true); }

void BoxerHealthBehaviour::OnEnabled() { Subscribe(); }

void BoxerHealthBehaviour::OnDisabled() { Unsubscribe(); }

void BoxerHealthBehaviour::Subscribe() {
  // Dropping the old subscriptions first means a repeated call never leaves one contact handled
  // twice.
  Unsubscribe();
  if (BalanceBehaviour* balance = balanceBehaviour.Get())
    collisionSubscription = balance->OnCollision.SubscribeScoped(
        [this](const BodyPartCollision& collision) { HandleBodyPartCollision(collision); });
  if (MovementController* controller = Controller())
    fallSubscription = controller->OnFall.SubscribeScoped([this] { HandleFall(); });
  if (LevelManager* levels = LevelManager::Instance(GetScene())) {
    levelStartSubscription =
        levels->OnLevelStart.SubscribeScoped([this] { RecordStartingPosition(true); });
    levelResumeSubscription =
        levels->OnLevelResume.SubscribeScoped([this] { RecordStartingPosition(true); });
  }
}

void BoxerHealthBehaviour::Unsubscribe() {
  collisionSubscription.Reset();
  fallSubscription.Reset();
  levelStartSubscription.Reset();
  levelResumeSubscription.Reset();
}

MovementController* BoxerHealthBehaviour::Controller() const {
  // The movement's controller wins; the ragdoll's reference serves when there is no movement or it
  // has no controller.
  if (const ::sj::MovementBehaviour* movement = MovementBehaviour.Get())
    if (MovementController* controller = movement->GetMovementController()) return controller;
  const ::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get();
  return ragdoll ? ragdoll->MovementController.Get() : nullptr;
}

void BoxerHealthBehaviour::RecordStartingPosition(bool placedByLevel) {
  // The time is stamped even when the spot is refused below, so a boxer at an edge is also tested
  // only once per STARTING_POSITION_PERIOD.
  previousResetStartingPositionTime = GetTime().Now();
  const MovementController* controller = Controller();
  if (!controller) return;
  // A revived boxer stands here: the trailing record takes only solid ground well inside the
  // arena, never a spot at the edge it is about to fall from (the one before is kept then). Where
  // the level placed it (its first frame, a level start or resume) is always good.
  if (!placedByLevel && !controller->StandsWellInside(SAFE_REVIVAL_MARGIN)) return;
  startingPosition = controller->GetTransform().Position();
}

// --- Health ----------------------------------------------------------------------------------

void BoxerHealthBehaviour::Initialize() {
  currentHealth = maxHealth;
  if (HealthBarBehaviour* bar = HealthBar.Get()) bar->UpdateHealth(currentHealth, currentHealth);
}

void BoxerHealthBehaviour::SetMaxHealth(float health) {
  maxHealthWithoutModifier = health;
  // With a modifier of 1.5, a health of 400 gives a maximum of 600, and Initialize fills the boxer
  // up to it.
  maxHealth = maxHealthModifier * health;
  Initialize();
}

void BoxerHealthBehaviour::SetMaxHealthModifier(float modifier) {
  maxHealthModifier = modifier;
  maxHealth = maxHealthWithoutModifier * modifier;
  Initialize();
}

void BoxerHealthBehaviour::OverrideMaxHealth(float newMaxHealth,
                                             float newMaxHealthWithoutModifier) {
  // The modifier is left as it was, and Revive recomputes the maximum as the unmodified one times
  // that modifier. The value given here therefore outlasts a revive only if it equals that
  // product.
  maxHealth = newMaxHealth;
  maxHealthWithoutModifier = newMaxHealthWithoutModifier;
}

void BoxerHealthBehaviour::UpdateHealth(float amount) {
  // The inner max keeps the upper bound from going below 0, since std::clamp is undefined when its
  // bounds are reversed. A blow of 150 on 120 health leaves 0, not -30.
  currentHealth = std::clamp(currentHealth + amount, 0.f, std::max(maxHealth, 0.f));
  if (HealthBarBehaviour* bar = HealthBar.Get()) bar->UpdateHealth(currentHealth, maxHealth);
  // A blow of 30 on 30.4 health leaves 0.4, which is already a death. The flag keeps later blows
  // from starting another.
  if (currentHealth < DEATH_HEALTH && !isDead) Die();
}

void BoxerHealthBehaviour::Die() {
  ::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get();
  if (PuppetController* puppet = ragdoll ? ragdoll->RagdollController.Get() : nullptr)
    puppet->SetState(PuppetState::Frozen);
  if (BalanceBehaviour* balance = balanceBehaviour.Get()) {
    layersBeforeDeath = balance->CollisionLayers;
    balance->CollisionLayers = DamageLayerMask;
  }
  if (HealthBarBehaviour* bar = HealthBar.Get()) bar->Object().SetActive(false);
  // The body lies where its ragdoll fell: the standing capsule would only block the living.
  if (MovementController* controller = Controller())
    if (CharacterMover* mover = controller->GetMover()) mover->SetColliderEnabled(false);
  OnDied.Raise();
  isDead = true;
}

// Taking off exactly the current health lands on 0, the value at which OnFrame stops its checks.
void BoxerHealthBehaviour::HandleFall() { UpdateHealth(-currentHealth); }

void BoxerHealthBehaviour::OnFrame() {
  // A boxer that died with 0.4 left still passes here, so a later fall takes it to 0 without a
  // second death.
  if (currentHealth == 0.f) return;
  const double now = GetTime().Now();
  if (now - previousResetStartingPositionTime > STARTING_POSITION_PERIOD)
    RecordStartingPosition(false);
  const ::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get();
  const Transform* body = ragdoll ? ragdoll->TransformToMove() : nullptr;
  // A knocked-down puppet can slide off the arena while the animated root stays on the floor.
  const Transform* pelvis = ragdoll ? ragdoll->PelvisRigidbody : nullptr;
  if ((body && body->Position().y < FALL_DEATH_HEIGHT) ||
      (pelvis && pelvis->Position().y < FALL_DEATH_HEIGHT))
    UpdateHealth(-currentHealth);
}

// --- Blows -----------------------------------------------------------------------------------

void BoxerHealthBehaviour::HandleBodyPartCollision(const BodyPartCollision& collision) {
  if (!collision.Contact || !collision.Other()) return;
  SceneObject& other = collision.OtherObject();
  const LayerMask layer = LayerBit(other.Layer());
  if (IgnoreLayerMask & layer) return;
  // With the threshold at 4.8, an impulse of 3 counts only from a collider on the damage layers;
  // from other layers exactly 4.8 is still too soft.
  if (!(DamageLayerMask & layer) && !(collision.ImpulseMagnitude() > DamageImpulceThreshold))
    return;
  IPunchSource* source = other.GetComponentInParent<IPunchSource>();
  if (!source) return;
  const float damage = source->GetDamage(maxHealth);
  // Written as a negated comparison so that a NaN is turned away along with zero and negative
  // damage.
  if (!(damage > 0.f)) return;
  // Nothing below depends on the outcome, so a killing blow still gets its reaction, number and
  // thump.
  UpdateHealth(-damage);
  StartRoutine(ReceiveHitAnimation(*source));
  ShowDamage(damage);
  PlayHitSound(GetScene());
}

void BoxerHealthBehaviour::ShowDamage(float damage) {
  EffectsManager* effects = EffectsManager::Instance(GetScene());
  if (!effects) return;
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float: 25
  // gives "-25" and 12.5 gives "-12.5". It adds no terminating zero, so the text's length comes
  // from written.ptr.
  const auto written = std::to_chars(text, text + sizeof text, -damage);
  const HealthBarBehaviour* bar = HealthBar.Get();
  const glm::vec3 r = GetRandom().OnUnitSphere();
  // The scatter keeps the numbers of quick blows from all landing on one spot. It moves them by up
  // to 0.1 in x and y and leaves the depth alone.
  const glm::vec3 at = (bar ? bar->GetTransform().Position() : GetTransform().Position()) +
                       kDamageTextRise +
                       glm::vec3(r.x * kDamageTextScatter, r.y * kDamageTextScatter, 0.f);
  effects->ShowText(std::string_view(text, written.ptr), at);
}

// Everything the source is asked happens before the first wait: a glove may be gone by then.
Routine BoxerHealthBehaviour::ReceiveHitAnimation(IPunchSource& source) {
  const glm::vec3 sourcePosition = source.GetTransform().Position();
  const MovementController* controller = Controller();
  const float side =
      controller ? controller->GetTransform().InverseTransformPoint(sourcePosition).x : 0.f;
  const float time = std::clamp(0.5f - source.GetTravelTime(), 0.f, 1.f) + 0.5f;
  // A blow pushes along the floor: a glove coming down or up lifts no one.
  glm::vec3 push = source.GetTravelDirection();
  push.y = 0.f;
  if (::sj::MovementBehaviour* movement = MovementBehaviour.Get())
    movement->Knockback(push, time, 1.f);
  const ::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get();
  Ref<Animator> animator = ragdoll ? ragdoll->BodyAnimator : Ref<Animator>();
  if (Animator* a = animator.Get()) {
    a->SetFloat(HitDirection, (side / kHitDirectionReach + 1.f) * 0.5f);
    a->SetFloat(ReceiveHit, 1.f);
  }
  co_await WaitSeconds{HIT_REACTION_SECONDS};
  if (Animator* a = animator.Get()) a->SetFloat(ReceiveHit, 0.f);
}

void BoxerHealthBehaviour::Knockback(const glm::vec3& direction, float time, float power) {
  if (::sj::MovementBehaviour* movement = MovementBehaviour.Get())
    movement->Knockback(direction, time, power);
}

void BoxerHealthBehaviour::MakeVisible(bool makeVisible) {
  if (HealthBarBehaviour* bar = HealthBar.Get()) bar->Object().SetActive(makeVisible);
}

void BoxerHealthBehaviour::Revive() {
  MovementController* controller = Controller();
  if (controller) {
    // Both the body's velocity and the controller's own vertical speed are cleared, or a boxer
    // that fell would carry its falling speed to the revive point.
    if (CharacterMover* mover = controller->GetMover())
      if (RigidBody* body = mover->Body()) body->SetVelocity(glm::vec3(0.f));
    controller->ResetVerticalSpeed();
    controller->GetTransform().SetPosition(startingPosition);
  }
  ::sj::RagdollBehaviour* ragdoll = RagdollBehaviour.Get();
  // A knocked-down pelvis may lie far from the root, and one left below FALL_DEATH_HEIGHT would
  // kill the boxer again in OnFrame.
  if (ragdoll && ragdoll->PelvisRigidbody)
    ragdoll->PelvisRigidbody->SetLocalPosition({0.f, 0.1f, 0.f});
  // The layers are restored only after a death: for a living boxer the saved value is the default
  // or dates from an earlier death. This is why isDead must not be cleared before this point.
  if (BalanceBehaviour* balance = balanceBehaviour.Get()) {
    // Death narrowed what the body hears to the damage layers; a living body hears it all again.
    if (isDead) balance->CollisionLayers = layersBeforeDeath;
    balance->Resurrect();
  }
  if (PuppetController* puppet = ragdoll ? ragdoll->RagdollController.Get() : nullptr) {
    puppet->Resurrect();
    puppet->ZeroVelocities();
  }
  // The bar returns to its state at creation; a change made through MakeVisible since then is not
  // remembered.
  if (HealthBarBehaviour* bar = HealthBar.Get()) bar->Object().SetActive(isHealthBarVisible);
  // Handlers of this event still read HasDied() as true and the health from before the refill,
  // because both change only afterwards.
  OnRevived.Raise();
  isDead = false;
  maxHealth = maxHealthWithoutModifier * maxHealthModifier;
  // Runs after the maximum is recomputed because it copies that maximum into the current health:
  // 500 unmodified at 1.5 gives 750 for both.
  Initialize();
}

}  // namespace sj
