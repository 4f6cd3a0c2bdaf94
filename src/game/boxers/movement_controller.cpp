#include "game/boxers/movement_controller.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/layers.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace sj {

namespace {

constexpr float kPushDecay = 0.1f;           // share of the push speed lost every step
constexpr float kMinimumSpeed = 0.01f;       // below it there is nothing to keep off an edge
constexpr float kEdgeLookAhead = 0.45f;      // floor needed this far ahead to walk on
constexpr float kEdgeSideLookAhead = 0.245f;
constexpr float kFallLookAhead = 0.05f;      // no floor this far ahead: over the edge
constexpr float kProbeRise = 1.f;
constexpr float kProbeLength = 20.f;

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 0.f ? v / length : glm::vec3(0.f);
}

}  // namespace

void MovementController::OnCreated() {
  thisTransform = &GetTransform();
  mover = Ref<CharacterMover>(GetComponent<CharacterMover>());
  characterInput = GetComponent<ICharacterInput>();
  inputComponent = Ref<Component>(dynamic_cast<Component*>(characterInput));
  // A template that names no floor gets the arena's floor layer, not a boxer that falls at once.
  if (GroundLayerMask == 0) GroundLayerMask = GetScene().Layers().Mask({"Floor"});
}

void MovementController::StartMoving() {
  isMoving = true;
  OnStartMoving.Raise();
}

void MovementController::StopMoving() {
  isMoving = false;
  movementDirection = glm::vec3(0.f);
  if (CharacterMover* m = mover.Get()) m->SetVelocity(glm::vec3(0.f));
  OnStopMoving.Raise();
}

void MovementController::Push(glm::vec3 direction, float duration) {
  StopMoving();
  pushDirection = NormalizedOrZero(direction);
  pushEndTime = GetTime().Now() + duration;
  isBeingPushed = true;
}

void MovementController::PerformKnockBack(glm::vec3 direction, float time, float power) {
  pushSpeed = power * KNOCKBACK_SPEED;
  Push(direction, time);
  isBeingKnockedBack = true;
}

void MovementController::Dash(glm::vec2 direction) {
  pushSpeed = KNOCKBACK_SPEED;
  Push(glm::vec3(direction.x, direction.y, 0.f), DASH_DURATION);
}

void MovementController::MakeBackflip() {
  OnBackflip.Raise();
  StartRoutine(Backflip());
}

Routine MovementController::Backflip() {
  co_await WaitSeconds{BACKFLIP_DELAY};
  // The slide keeps the speed the last push left; a backflip never sets it.
  Push(-thisTransform->Forward(), BACKFLIP_DURATION);
}

void MovementController::ResetVerticalSpeed() {
  currentVerticalSpeed = 0.f;
  lastVelocity = glm::vec3(0.f);
  hasFallen = false;
  CharacterMover* m = mover.Get();
  if (!m) return;
  m->SetColliderEnabled(true);
  m->SetVelocity(glm::vec3(0.f));
}

glm::vec3 MovementController::WalkingDirection() const {
  if (!CharacterInput()) return glm::vec3(0.f);
  glm::vec3 direction = thisTransform->Right() * (movementDirection.x * SIDE_SPEED_MODIFIER) +
                        thisTransform->Forward() * movementDirection.y;
  if (glm::length(direction) > 1.f) direction = glm::normalize(direction);
  return direction;
}

bool MovementController::HasFloorAt(const glm::vec3& point) const {
  PhysicsWorld* world = GetScene().GetModule<PhysicsWorld>();
  if (!world) return false;
  return world
      ->Raycast(point + glm::vec3(0.f, kProbeRise, 0.f), glm::vec3(0.f, -1.f, 0.f), kProbeLength,
                GroundLayerMask)
      .has_value();
}

bool MovementController::StandsWellInside(float margin) const {
  if (!isGrounded || hasFallen || isBeingPushed || isBeingKnockedBack) return false;
  const glm::vec3 at = thisTransform->Position();
  if (!HasFloorAt(at)) return false;
  constexpr int kDirections = 8;
  for (int i = 0; i < kDirections; ++i) {
    const float angle = glm::two_pi<float>() * static_cast<float>(i) / kDirections;
    if (!HasFloorAt(at + margin * glm::vec3(std::cos(angle), 0.f, std::sin(angle)))) return false;
  }
  return true;
}

// Whether `point` lies over the top face of the level box the mover stands on this step. The
// floor probe would hit that face whatever else lies there, so the answer needs no ray: most
// steps of a boxer in an open arena are answered here.
bool MovementController::OverGroundBox(const glm::vec3& point) const {
  const CharacterMover* m = mover.Get();
  const auto* box =
      m && m->IsGrounded() ? dynamic_cast<const BoxCollider*>(m->GetGroundCollider()) : nullptr;
  if (!box || !box->IsInWorld() || box->IsTrigger() ||
      !(GroundLayerMask & LayerBit(box->Object().Layer())))
    return false;
  const Transform& t = box->GetTransform();
  if (glm::dot(t.Up(), glm::vec3(0.f, 1.f, 0.f)) < 0.9999f) return false;  // tilted: ask the ray
  constexpr float kInset = 1e-3f;  // off the very edge, where the ray's rounding decides
  const glm::vec3 half = box->Size() * 0.5f;
  const glm::vec3 local = t.InverseTransformPoint(point) - box->Center();
  if (std::abs(local.x) > half.x - kInset || std::abs(local.z) > half.z - kInset) return false;
  const float top = t.TransformPoint(box->Center() + glm::vec3(0.f, half.y, 0.f)).y;
  const float from = point.y + kProbeRise;
  return top < from && top >= from - kProbeLength;
}

bool MovementController::HasFloorAhead(const glm::vec3& velocity, float distance) const {
  const glm::vec3 point = thisTransform->Position() + NormalizedOrZero(velocity) * distance;
  return OverGroundBox(point) || HasFloorAt(point);
}

glm::vec3 MovementController::EdgeSafeVelocity(const glm::vec3& velocity) const {
  if (HasFloorAhead(velocity, kEdgeLookAhead)) return velocity;
  const glm::vec3 alongZ(0.f, velocity.y, velocity.z);
  if (HasFloorAhead(alongZ, kEdgeLookAhead)) return alongZ;
  const glm::vec3 alongX(velocity.x, velocity.y, 0.f);
  if (HasFloorAhead(alongX, kEdgeSideLookAhead)) return alongX;
  return glm::vec3(0.f);
}

void MovementController::OnPhysicsStep() {
  CharacterMover* m = mover.Get();
  if (!m) return;

  m->CheckForGround();
  const bool groundedNow = m->IsGrounded();
  if (!isGrounded && groundedNow && OnLand.HandlerCount() > 0) OnLand.Raise(lastVelocity);
  isGrounded = groundedNow;

  if (GetTime().Now() < pushEndTime) {
    isBeingPushed = true;
  } else {
    isBeingPushed = false;
    isBeingKnockedBack = false;
  }

  glm::vec3 velocity(0.f);
  if (isBeingPushed) {
    pushSpeed += (0.f - pushSpeed) * kPushDecay;
    velocity = pushDirection * pushSpeed;
  } else {
    velocity = WalkingDirection() * MovementSpeed;
  }

  if (!isGrounded || hasFallen) {
    currentVerticalSpeed -= Gravity * GetTime().DeltaTime();
  } else if (currentVerticalSpeed <= 0.f) {
    currentVerticalSpeed = 0.f;
  }

  const ICharacterInput* input = CharacterInput();
  if (input && isGrounded && input->IsJumpKeyPressed()) {
    if (OnJump.HandlerCount() > 0) OnJump.Raise(lastVelocity);
    isGrounded = false;
    currentVerticalSpeed = JumpSpeed;
  }

  velocity += thisTransform->Up() * currentVerticalSpeed;

  // A knock-back skips edge keeping on purpose: it may throw the boxer off the arena.
  if (!isBeingKnockedBack && !hasFallen && glm::length(velocity) > kMinimumSpeed)
    velocity = EdgeSafeVelocity(velocity);

  if (!hasFallen && !HasFloorAhead(velocity, kFallLookAhead)) {
    hasFallen = true;
    m->SetColliderEnabled(false);
    OnFall.Raise();
  }

  lastVelocity = velocity;
  m->SetExtendedSensorRange(isGrounded);
  m->SetVelocity(velocity);
}

}  // namespace sj
