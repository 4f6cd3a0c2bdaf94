/*
 * Flies a rigid body along a spline by overwriting its velocity each physics step. StartMoving
 * sets the signed speed and the start time; OnPhysicsStep then finds the nearest curve point, aims
 * further along and updates the speed. The sign of the speed picks the direction of travel, and
 * the step ends by turning the body and setting its velocity. Reaching the beginning halts the
 * body and raises an event, but only StopMoving ends the flight.
 */
#include "game/boxers/spline_force_movement_behaviour.h"

#include <glm/geometric.hpp>

#include "platform/core/scene.h"

namespace sj {
namespace {

// How far ahead along the curve the body is steered (spline units).
constexpr float kLookAhead = 5.f;

// Gives zero for a vector too short to have a direction, as when the body sits on its target,
// instead of dividing by almost nothing.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.f);
}

}  // namespace

SplineForceMovementBehaviour::SplineForceMovementBehaviour() {
  // One empty handler each, so raising never meets an empty list.
  OnEndReached.Subscribe([] {});
  OnBeginningReached.Subscribe([] {});
  OnMoved.Subscribe([] {});
}

void SplineForceMovementBehaviour::OnCreated() { transformToMove = &GetTransform(); }

void SplineForceMovementBehaviour::StartMoving(float initialVelocity) {
  isMoving = true;
  startMovingTime = GetTime().Now();
  velocity = initialVelocity;
}

void SplineForceMovementBehaviour::StopMoving() {
  isMoving = false;
  RigidBody* body = Body();
  if (!body) return;
  body->SetVelocity(glm::vec3(0.f));
  body->SetAngularVelocity(glm::vec3(0.f));
}

float SplineForceMovementBehaviour::GetTimeSinceMovementStarted() const {
  return static_cast<float>(GetTime().Now() - startMovingTime);
}

float SplineForceMovementBehaviour::GetCurrentSplinePositionTf() const {
  const sj::Spline* spline = Spline.Get();
  if (!spline || !transformToMove) return 0.f;
  return spline->NearestParameterWorld(transformToMove->Position());
}

float SplineForceMovementBehaviour::GetCurrentSplineDistance() const {
  const sj::Spline* spline = Spline.Get();
  if (!spline) return 0.f;
  return spline->ParameterToDistance(GetCurrentSplinePositionTf());
}

glm::vec3 SplineForceMovementBehaviour::GetTravelDirection() const {
  const sj::Spline* spline = Spline.Get();
  return spline ? spline->TangentWorld(1.f) : glm::vec3(0, 0, 1);
}

// Looks the body up again whenever the reference is empty, and stores what it finds for later
// steps.
RigidBody* SplineForceMovementBehaviour::Body() {
  if (RigidBody* body = Rigidbody.Get()) return body;
  if (!transformToMove) return nullptr;
  RigidBody* own = transformToMove->Object().GetComponent<RigidBody>();
  if (own) Rigidbody = Ref<RigidBody>(own);
  return own;
}

void SplineForceMovementBehaviour::OnPhysicsStep() {
  if (!isMoving) return;
  RigidBody* body = Body();
  sj::Spline* spline = Spline.Get();
  if (!body || !spline) return;

  const float distance = GetCurrentSplineDistance();
  const float lookAhead =
      spline->DistanceToParameter(velocity > 0.f ? distance + kLookAhead : distance - kLookAhead);
  // Elapsed times of 0.02, 0.04 and 0.06 s with Force 10 add 0.2, 0.4 and 0.6, so the speed has
  // risen by 1.2 after three steps.
  velocity += Force * GetTimeSinceMovementStarted();

  const float speed = glm::abs(velocity);
  const glm::vec3 target = spline->PositionWorld(lookAhead);
  glm::vec3 v = SafeNormalize(target - body->GetTransform().Position()) * speed;

  const float endAhead = velocity > 0.f ? 1.f : 0.f;
  // The exact comparison relies on DistanceToParameter giving exactly 0 or 1 once the distance
  // runs past an end of the curve; 0.5 then merely tells the two ends apart.
  if (lookAhead == endAhead) {
    if (lookAhead <= 0.5f) {
      body->SetVelocity(glm::vec3(0.f));
      body->SetAngularVelocity(glm::vec3(0.f));
      // The flight is still on here, so the event repeats every step while this holds, until
      // StopMoving is called.
      OnBeginningReached.Raise();
      return;
    }
    // Past the curve's reach the body leaves it and keeps flying straight on.
    v = SafeNormalize(spline->TangentWorld(1.f)) * speed;
  }

  Orient(*body, v);
  body->SetAngularVelocity(glm::vec3(0.f));
  body->SetVelocity(v);
}

void SplineForceMovementBehaviour::Orient(RigidBody& body, const glm::vec3& velocityVector) const {
  // Facing outward while pulled back: the sign of the speed flips the travel direction.
  const glm::vec3 facing = velocityVector * (velocity >= 0.f ? 1.f : -1.f);
  // Below a speed of about 0.000001 there is no heading to look along, so the body keeps its last
  // rotation.
  if (glm::dot(facing, facing) < 1e-12f) return;
  body.GetTransform().SetRotation(LookRotation(facing) * EulerDegrees(rotationOffset));
}

}  // namespace sj
