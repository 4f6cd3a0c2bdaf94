#include "platform/physics/character_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"

namespace sj {

namespace {
// Slack on the sensor's reach so a body resting exactly at its height stays grounded through the
// sweep's rounding.
constexpr float kSensorSlack = 0.01f;

bool Usable(float v) { return v > 0 && std::isfinite(v); }
}  // namespace

void CharacterMover::OnCreated() {
  body = GetComponent<RigidBody>();
  if (!body) body = &Object().AddComponent<RigidBody>();
  capsule = GetComponent<CapsuleCollider>();
  if (!capsule) capsule = &Object().AddComponent<CapsuleCollider>();
  // The controller supplies every motion: no turning, gravity, friction or sleep of its own.
  body->SetFreezeRotation(AxisLock::All());
  body->SetUseGravity(false);
  body->SetCanSleep(false);
  body->SetDrag(0);
  body->SetAngularDrag(0);
  PhysicsMaterial slick;
  slick.Friction = 0;
  slick.Bounciness = 0;
  slick.FrictionCombine = MaterialCombine::Minimum;
  slick.BounceCombine = MaterialCombine::Minimum;
  capsule->SetMaterial(slick);
  RecalculateColliderDimensions();
}

void CharacterMover::SetColliderHeight(float value) {
  if (!Usable(value)) return;
  colliderHeight = value;
  RecalculateColliderDimensions();
}

void CharacterMover::SetColliderThickness(float value) {
  if (!Usable(value)) return;
  colliderThickness = value;
  RecalculateColliderDimensions();
}

void CharacterMover::SetColliderOffset(const glm::vec3& value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) return;
  colliderOffset = value;
  RecalculateColliderDimensions();
}

void CharacterMover::SetStepHeightRatio(float value) {
  if (!std::isfinite(value)) return;
  stepHeightRatio = std::clamp(value, 0.f, 0.9f);
  RecalculateColliderDimensions();
}

glm::vec3 CharacterMover::CapsuleCenter() const {
  return colliderOffset + glm::vec3(0.f, stepHeightRatio * colliderHeight * 0.5f, 0.f);
}

void CharacterMover::RecalculateColliderDimensions() {
  if (!capsule) return;
  const float height = colliderHeight * (1.f - stepHeightRatio);
  const float radius = std::min(colliderThickness * 0.5f, height * 0.5f);
  capsule->SetDirection(Axis::Y);
  capsule->SetRadius(radius);
  capsule->SetHeight(height);
  capsule->SetCenter(CapsuleCenter());
  capsule->RefreshShape();  // picks up a new scale even when no value above changed
}

LayerMask CharacterMover::GroundMask() const {
  if (groundMask) return *groundMask;
  PhysicsWorld* world = GetScene().GetModule<PhysicsWorld>();
  return world ? world->CollisionMask(Object().Layer()) : kAllLayers;
}

void CharacterMover::CheckForGround() {
  grounded = false;
  groundCollider = nullptr;
  groundAdjustment = glm::vec3(0.f);
  if (!body || !capsule) return;
  const Transform& t = GetTransform();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  const glm::vec3 up = t.Up();
  const glm::vec3 origin = t.TransformPoint(CapsuleCenter());
  // From the capsule's centre down to the feet, and how far below the feet ground still counts.
  const float toFeet = colliderHeight * (1.f + stepHeightRatio) * 0.5f * scale.y;
  float reach = toFeet * 1.001f + kSensorSlack;
  if (extendedSensorRange) reach += colliderHeight * stepHeightRatio * scale.y;
  const float across = std::max(scale.x, scale.z);
  const float radius =
      std::min(colliderThickness * 0.5f * across * sensorRadiusRatio, toFeet * 0.9f);
  if (!(radius > 0)) return;
  PhysicsWorld& world = PhysicsWorld::Of(GetScene());
  auto hit = world.SphereCast(origin, radius, -up, reach - radius, GroundMask(), false, body);
  if (!hit) return;
  grounded = true;
  groundPoint = hit->Point;
  groundNormal = hit->Normal;
  groundCollider = hit->Collider;
  // The speed along up that puts the feet on the ground by the end of the coming step.
  const float distance = glm::dot(origin - hit->Point, up);
  const float dt = GetTime().FixedDeltaTime();
  if (dt > 0) groundAdjustment = up * ((toFeet - distance) / dt);
}

void CharacterMover::SetVelocity(const glm::vec3& velocity) {
  if (!body) return;
  body->SetVelocity(velocity + groundAdjustment);
}

glm::vec3 CharacterMover::GetVelocity() const { return body ? body->Velocity() : glm::vec3(0.f); }

void CharacterMover::SetColliderEnabled(bool value) {
  if (capsule) capsule->SetEnabled(value);
}

bool CharacterMover::IsColliderEnabled() const { return capsule && capsule->Enabled(); }

}  // namespace sj
