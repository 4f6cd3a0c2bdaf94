// The flight model of a launched glove: steers a rigid body every physics step toward a point
// 5 units further along a spline, at a signed speed that a constant "force" grows with the time
// of flight. The body follows the curve loosely, leaves it along the end tangent, and is pulled
// back to the beginning by a negative force. The glove launcher starts, steers and stops it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/ref.h"
#include "platform/render/spline.h"

namespace sj {

class SplineForceMovementBehaviour : public Component {
 public:
  SplineForceMovementBehaviour();

  Ref<sj::Spline> Spline;
  // The body moved; when empty, the body on this object is taken at each step.
  Ref<RigidBody> Rigidbody;
  // Added to the speed at every physics step, times the seconds since StartMoving (not times
  // the step length): with a constant force the speed grows quadratically over the steps.
  float Force = 10.f;
  // Only OnBeginningReached is raised here; the others exist for listeners set up elsewhere.
  Event<> OnEndReached;
  Event<> OnBeginningReached;
  Event<> OnMoved;

  // Euler angles in degrees, turned in the body's own frame after it faces its travel.
  glm::vec3 RotationOffset() const { return rotationOffset; }
  void SetRotationOffset(const glm::vec3& degrees) { rotationOffset = degrees; }

  // Positive moves toward the spline's end, zero or negative toward its beginning.
  void StartMoving(float initialVelocity);
  // Zero speed: a negative force then carries the body back.
  void Return() { velocity = 0.f; }
  // Ends the flight and stops the body.
  void StopMoving();

  bool IsMoving() const { return isMoving; }
  float GetVelocity() const { return velocity; }
  float GetTimeSinceMovementStarted() const;
  // Parameter (0 start, 1 end) of the spline point nearest to the moved transform; 0 without
  // a spline.
  float GetCurrentSplinePositionTf() const;
  // That parameter as a distance along the spline (local units, clamped to the spline).
  float GetCurrentSplineDistance() const;
  // The spline's world tangent at its end; +Z without a spline.
  glm::vec3 GetTravelDirection() const;

  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  // The body to move: the set one, else the moved transform's own (then kept).
  RigidBody* Body();
  void Orient(RigidBody& body, const glm::vec3& velocityVector) const;

  glm::vec3 rotationOffset{0.f};
  Transform* transformToMove = nullptr;
  bool isMoving = false;
  double startMovingTime = 0.0;
  float velocity = 0.f;
};

}  // namespace sj
