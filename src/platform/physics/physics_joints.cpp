// Joints: the Joint components and the Bullet constraints the world makes for them once both
// bodies are in the world.
#include "platform/physics/physics_joints.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_internal.h"

namespace sj {

using namespace physics_detail;

namespace {

// An orthonormal frame whose `column` axis is `axis` (the other two follow `hint` where they can).
btMatrix3x3 FrameWithAxis(glm::vec3 axis, glm::vec3 hint, int column) {
  // A zero axis can't be normalized, so it falls back to the axis the column stands for: x for
  // column 0, z for column 2.
  if (glm::dot(axis, axis) < 1e-12f) axis = column == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  axis = glm::normalize(axis);
  // Takes out the part of the hint that lies along the axis: axis (1, 0, 0) and hint (1, 1, 0)
  // leave (0, 1, 0).
  hint -= axis * glm::dot(hint, axis);
  // Nothing is left of a hint parallel to the axis, as with a hinge's default axis (1, 0, 0) and
  // hint (1, 0, 0). There axis.x is 1, so (0, 1, 0) is picked. The 0.9 bound keeps the pick well
  // away from the axis, leaving at least about 0.43 of its length to normalize.
  if (glm::dot(hint, hint) < 1e-8f) {
    glm::vec3 pick = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    hint = pick - axis * glm::dot(pick, axis);
  }
  hint = glm::normalize(hint);
  glm::vec3 third = glm::cross(axis, hint);
  glm::vec3 cols[3];
  if (column == 0) {  // x = axis, y = hint, z = x * y
    cols[0] = axis;
    cols[1] = hint;
    cols[2] = third;
  } else {  // z = axis, x = hint, y = z * x
    cols[2] = axis;
    cols[0] = hint;
    cols[1] = glm::cross(axis, hint);
  }
  // btMatrix3x3 takes its elements row by row, so the three vectors are interleaved to end up as
  // columns.
  return btMatrix3x3(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z,
                     cols[1].z, cols[2].z);
}

}  // namespace

// ================================================================================================
// Joints
// ================================================================================================
bool PhysicsWorldInternals::TryCreateJoint(Joint& joint) {
  // True means there is nothing left to wait for: the joint is made, was made before, is disabled
  // or can't be made. False means a body is not in the world yet and the call is worth repeating.
  if (!joint.IsActiveAndEnabled() || joint.record) return true;
  RigidBody* bodyA = joint.Body();
  if (!bodyA || !bodyA->actor || !bodyA->actor->inWorld) return false;
  RigidBody* bodyB = joint.ConnectedBody.Get();
  // Tells a reference that was set but no longer resolves from one left empty. Without this the
  // joint would quietly pin its body to the world.
  if (joint.ConnectedBody.Raw() && !bodyB) {
    log.Warning(Concat("Physics: joint on '", joint.Name(), "' lost its connected body"));
    return true;
  }
  if (bodyB == bodyA) {
    log.Error(Concat("Physics: joint on '", joint.Name(), "' is connected to its own body"));
    return true;
  }
  if (bodyB && (!bodyB->actor || !bodyB->actor->inWorld)) return false;
  PhysicsActor& a = *bodyA->actor;
  PhysicsActor* b = bodyB ? bodyB->actor : nullptr;

  // Done once and kept, so a constraint made again later returns to the first rest pose and not to
  // whatever pose the bodies have by then. Refresh clears the flag to take a new one.
  if (!joint.framesResolved) {
    // The rest pose is the bodies' relative pose now.
    SceneObject& oa = bodyA->Object();
    const glm::vec3 scaleA = oa.GetTransform().LossyScale();
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint))
      basis = FrameWithAxis(hinge->Axis, glm::vec3(1, 0, 0), 2);
    else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint))
      basis = FrameWithAxis(cone->TwistAxis, cone->SwingAxis, 0);
    // The frame carries no scale, so the anchor is scaled by hand: (0, 1, 0) on an object scaled
    // by 2 lies at (0, 2, 0).
    btTransform frameA(basis, ToBt(joint.Anchor * scaleA));
    btTransform worldFrame = ObjectPose(oa) * frameA;
    btTransform frameB = worldFrame;
    // Expressing A's world frame in B's space makes the two frames coincide now, which is what
    // puts the rest pose at zero. A ConnectedAnchor set by hand replaces only the origin; the
    // rotation still comes from the current pose.
    if (bodyB) {
      SceneObject& ob = bodyB->Object();
      frameB = ObjectPose(ob).inverse() * worldFrame;
      if (joint.AutoConfigureConnectedAnchor)
        joint.ConnectedAnchor =
            ob.GetTransform().InverseTransformPoint(ToGlm(worldFrame.getOrigin()));
      else
        frameB.setOrigin(ToBt(joint.ConnectedAnchor * ob.GetTransform().LossyScale()));
    } else if (joint.AutoConfigureConnectedAnchor) {
      joint.ConnectedAnchor = ToGlm(worldFrame.getOrigin());
    } else {
      frameB.setOrigin(ToBt(joint.ConnectedAnchor));
    }
    joint.framePositionA = ToGlm(frameA.getOrigin());
    joint.frameRotationA = ToGlm(frameA.getRotation());
    joint.framePositionB = ToGlm(frameB.getOrigin());
    joint.frameRotationB = ToGlm(frameB.getRotation());
    joint.framesResolved = true;
  }
  // The stored frames are relative to the objects, while Bullet wants them relative to its own
  // bodies, so toBullet is undone each time a constraint is made. Without a second body, frame B
  // stays in world space.
  const btTransform frameA =
      a.toBullet.inverse() * Pose(joint.framePositionA, joint.frameRotationA);
  const btTransform objectFrameB = Pose(joint.framePositionB, joint.frameRotationB);
  const btTransform frameB = b ? b->toBullet.inverse() * objectFrameB : objectFrameB;
  btRigidBody& rbA = *a.object;
  btRigidBody& rbB = b ? *b->object : btTypedConstraint::getFixedBody();

  std::unique_ptr<PhysicsJointRecord> record;
  if (spareJointRecords.empty()) {
    record = std::make_unique<PhysicsJointRecord>();
  } else {
    record = std::move(spareJointRecords.back());
    spareJointRecords.pop_back();
  }
  // The order of the casts doesn't matter, but a new Joint type without a branch here would be
  // made as a fixed joint.
  if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
    auto c = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB);
    if (hinge->UseLimits)
      c->setLimit(glm::radians(hinge->LowerLimit), glm::radians(hinge->UpperLimit));
    record->constraint = std::move(c);
  } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint)) {
    auto c = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
    // Bullet's first span turns the twist axis toward the frame's y (about z), the second
    // toward z (about y).
    c->setLimit(glm::radians(cone->Swing2Span), glm::radians(cone->Swing1Span),
                glm::radians(cone->TwistSpan));
    record->constraint = std::move(c);
  } else {
    record->constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
  }
  if (joint.SolverIterations > 0)
    record->constraint->setOverrideNumSolverIterations(joint.SolverIterations);
  record->joint = &joint;
  record->a = &a;
  record->b = b;
  // Bullet's flag asks whether to disable collisions between the two bodies, hence the negation.
  world.addConstraint(record->constraint.get(), !joint.EnableCollision);
  // The actors and the joint hold plain pointers to the record, and jointRecords owns it. Moving
  // the unique_ptr leaves the record where it is, so they stay valid until DestroyJoint clears
  // them.
  a.joints.push_back(record.get());
  if (b) b->joints.push_back(record.get());
  joint.record = record.get();
  jointRecords.push_back(std::move(record));
  return true;
}

// Undoes TryCreateJoint. With retry, an enabled joint is queued in pendingJoints, and its pending
// flag keeps it from being queued twice.
void PhysicsWorldInternals::DestroyJoint(PhysicsJointRecord& record, bool retry) {
  world.removeConstraint(record.constraint.get());
  std::erase(record.a->joints, &record);
  if (record.b) std::erase(record.b->joints, &record);
  Joint& joint = *record.joint;
  joint.record = nullptr;
  if (retry && joint.IsActiveAndEnabled() && !joint.pending) {
    joint.pending = true;
    pendingJoints.push_back(&joint);
  }
  // The record waits for the next joint (a rebuilt hand re-makes its wrist every throw).
  const auto it = std::find_if(jointRecords.begin(), jointRecords.end(),
                               [&](const auto& r) { return r.get() == &record; });
  if (it == jointRecords.end()) return;
  // Resetting the record frees the constraint, so this has to come after removeConstraint. The
  // reference still holds after the move below, since only the owning pointer changes lists.
  record = PhysicsJointRecord{};
  spareJointRecords.push_back(std::move(*it));
  jointRecords.erase(it);
}

// ================================================================================================
// Joints
// ================================================================================================
Joint::~Joint() = default;

// Null when the object has no RigidBody; TryCreateJoint then answers false, as for a body not yet
// in the world.
RigidBody* Joint::Body() const { return GetComponent<RigidBody>(); }

void Joint::OnEnabled() {
  world = &PhysicsWorld::Of(GetScene());
  world->Internals().JointEnabled(*this);
}

void Joint::OnDisabled() {
  if (world) world->Internals().JointDisabled(*this);
}

// Does not rebuild at once: DestroyJoint only queues the joint, so until it is made again
// IsInWorld is false. A joint without a record just has its frames worked out anew when it is next
// made.
void Joint::Refresh() {
  framesResolved = false;
  if (!world) return;
  if (record) world->Internals().DestroyJoint(*record, true);
}

float HingeJoint::Angle() const {
  if (!IsInWorld()) return 0;
  // The cast holds because TryCreateJoint gives each HingeJoint a btHingeConstraint.
  auto* hinge = static_cast<btHingeConstraint*>(NativeRecord()->constraint.get());
  return glm::degrees(static_cast<float>(hinge->getHingeAngle()));
}

}  // namespace sj
