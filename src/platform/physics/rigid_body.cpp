// RigidBody: settings, velocities, forces and kinematic moves, passed to the body's Bullet object
// (or kept until the body enters the world).
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <cmath>

#include "platform/physics/physics_world_internal.h"

namespace sj {

using namespace physics_detail;

// ================================================================================================
// RigidBody
// ================================================================================================
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnEnabled() {
  // Looked up again on each enabling and kept after disabling, so IgnoreCollisionsWith can still
  // reach the world while the body is off.
  world = &PhysicsWorld::Of(GetScene());
  world->Internals().BodyEnabled(*this);
}

void RigidBody::OnDisabled() {
  // A body that was never enabled has no world to leave.
  if (world) world->Internals().BodyDisabled(*this);
}

// Callers test this before they store or pass on a value, so a refused one leaves the old value in
// place; a NaN inside Bullet would spread from velocity to pose.
bool RigidBody::CheckFinite(const glm::vec3& v, const char* what) const {
  if (Finite(v)) return true;
  GetLog().Error(Concat("Physics: refused a non-finite ", what, " on '", Name(), "'"));
  return false;
}

bool RigidBody::CheckFinite(const glm::quat& q, const char* what) const {
  if (Finite(q)) return true;
  GetLog().Error(Concat("Physics: refused a non-finite ", what, " on '", Name(), "'"));
  return false;
}

namespace {
// The body's Bullet object, bringing a waiting body into the world first where that is allowed.
btRigidBody* Native(PhysicsWorld* world, PhysicsActor* const& actor, bool pending) {
  // The actor parameter is a reference to the member, so a pointer filled in by FlushAdds is seen
  // on the next line; a copy would still be null.
  if (!actor && pending && world) world->Internals().FlushAdds();
  return actor ? actor->object.get() : nullptr;
}
}  // namespace

void RigidBody::SetMass(float kilograms) {
  // Written as a negated comparison because NaN fails every comparison and is thus refused too.
  // AddForce divides by the mass, so it must stay above 0.
  if (!(kilograms > 0) || !std::isfinite(kilograms)) {
    GetLog().Error(Concat("Physics: refused mass ", kilograms, " on '", Name(), "'"));
    return;
  }
  mass = kilograms;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetUseGravity(bool value) {
  useGravity = value;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetKinematic(bool value) {
  // Setting the same value again must not trigger another mode switch in the world.
  if (kinematic == value) return;
  kinematic = value;
  if (actor) world->Internals().SwitchMode(*actor);
}

void RigidBody::SetDrag(float value) {
  // Unlike mass, 0 is accepted; negative, NaN and infinite values are dropped without a log line.
  if (!(value >= 0) || !std::isfinite(value)) return;
  drag = value;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetAngularDrag(float value) {
  if (!(value >= 0) || !std::isfinite(value)) return;
  angularDrag = value;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetFreezeRotation(AxisLock axes) {
  freezeRotation = axes;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetFreezePosition(AxisLock axes) {
  freezePosition = axes;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetContinuousCollision(bool value) {
  continuous = value;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

void RigidBody::SetCanSleep(bool value) {
  canSleep = value;
  if (actor) world->Internals().ApplyBodySettings(*actor);
}

glm::vec3 RigidBody::Velocity() const {
  return actor && actor->object ? ToGlm(actor->object->getLinearVelocity()) : pendingVelocity;
}

glm::vec3 RigidBody::AngularVelocity() const {
  return actor && actor->object ? ToGlm(actor->object->getAngularVelocity())
                                : pendingAngularVelocity;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  // The finite check comes first, so a bad value is logged even on a kinematic body, which
  // otherwise ignores the call silently.
  if (!CheckFinite(velocity, "velocity") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    pendingVelocity = velocity;
    return;
  }
  o->setLinearVelocity(ToBt(velocity));
  // A sleeping Bullet body does not move, so a non-zero velocity has to wake it. Zero does not,
  // which lets code clear the velocities of a resting body without ending its sleep.
  if (velocity != glm::vec3(0.f)) o->activate(true);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!CheckFinite(velocity, "angular velocity") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    pendingAngularVelocity = velocity;
    return;
  }
  o->setAngularVelocity(ToBt(velocity));
  if (velocity != glm::vec3(0.f)) o->activate(true);
}

glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
  if (!actor || !actor->object) return pendingVelocity;
  const btRigidBody& o = *actor->object;
  // Bullet wants the offset from the centre of mass in world axes and returns v + w x r. With v
  // (1,0,0), w (0,0,2) and offset (0,1,0), the result is (-1,0,0).
  return ToGlm(o.getVelocityInLocalPoint(ToBt(worldPoint) - o.getCenterOfMassPosition()));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!CheckFinite(force, "force") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {  // not in the world yet: only what changes velocity at once can wait
    // An impulse of 10 on 2 kg adds 5 m/s, using the mass at the time of the call. Force and
    // Acceleration match neither line and are dropped.
    if (mode == ForceMode::Impulse) pendingVelocity += force / mass;
    if (mode == ForceMode::VelocityChange) pendingVelocity += force;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      o->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by the mass again, so 3 m/s² on 4 kg is passed as 12 N and still gives 3.
      o->applyCentralForce(ToBt(force * mass));
      break;
    case ForceMode::Impulse:
      o->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Setting a velocity bypasses Bullet's linear factor, which its force and impulse calls
      // apply themselves; without this product an axis with factor 0 would start moving.
      o->setLinearVelocity(o->getLinearVelocity() + ToBt(force) * o->getLinearFactor());
      break;
  }
  // Wakes the body even for a zero vector, unlike SetVelocity.
  o->activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position") || kinematic)
    return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    // With no Bullet object there is no centre of mass to measure an arm from, so the point is
    // ignored and only the linear part can be kept.
    AddForce(force, mode);
    return;
  }
  // The arm is what turns the push into spin: a force (0,10,0) at arm (2,0,0) gives the torque
  // (0,0,20).
  const btVector3 arm = ToBt(worldPoint) - o->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      o->applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      o->applyForce(ToBt(force * mass), arm);
      break;
    case ForceMode::Impulse:
      o->applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      // Bullet has no mass-free call with an arm, so the change is scaled to an impulse; the
      // centre gains exactly the given velocity, while the spin still depends on the inertia.
      o->applyImpulse(ToBt(force * mass), arm);
      break;
  }
  o->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    // An angular impulse would need the inertia tensor, which only the Bullet object has, so just
    // the direct change of spin can wait.
    if (mode == ForceMode::VelocityChange) pendingAngularVelocity += torque;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      o->applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration whatever the inertia.
      btMatrix3x3 inertia = o->getInvInertiaTensorWorld();
      // Despite its name the matrix is the inverse inertia, so inverting it gives the inertia: 0.5
      // on the diagonal becomes 2, and 3 rad/s² needs a torque of 6. A determinant of 0 means some
      // axis cannot turn; the matrix has no inverse then and no torque is applied.
      if (inertia.determinant() != 0) o->applyTorque(inertia.inverse() * ToBt(torque));
      break;
    }
    case ForceMode::Impulse:
      o->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      o->setAngularVelocity(o->getAngularVelocity() + ToBt(torque) * o->getAngularFactor());
      break;
  }
  o->activate(true);
}

void RigidBody::MovePosition(const glm::vec3& position) {
  if (!CheckFinite(position, "position")) return;
  // Only stored here, so a second call before the step replaces the first. Position and rotation
  // have separate flags, and setting one leaves the other alone.
  targetPosition = position;
  hasTargetPosition = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  if (!CheckFinite(rotation, "rotation")) return;
  const float length = glm::length(rotation);
  // A quaternion this short has no usable direction, and dividing by its length could give
  // non-finite values. Others are normalised: (2,0,0,0) becomes the identity.
  if (length < 1e-6f) return;
  targetRotation = rotation / length;
  hasTargetRotation = true;
}

glm::vec3 RigidBody::Position() const {
  if (!actor || !actor->object) return GetTransform().Position();
  // The Bullet pose is the object's pose times toBullet, so the inverse on the right recovers the
  // object. With an unrotated offset of 0.5 up, a Bullet origin at height 2.5 means an object at
  // 2.
  return ToGlm((actor->object->getWorldTransform() * actor->toBullet.inverse()).getOrigin());
}

glm::quat RigidBody::Rotation() const {
  if (!actor || !actor->object) return GetTransform().Rotation();
  return ToGlm((actor->object->getWorldTransform() * actor->toBullet.inverse()).getRotation());
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
  if (!actor || !actor->object) return GetTransform().Position();
  return ToGlm(actor->object->getCenterOfMassPosition());
}

void RigidBody::Sleep() {
  // A body with CanSleep off ignores this call, so callers must allow sleep first.
  if (!actor || !actor->object || kinematic || !canSleep) return;
  btRigidBody& o = *actor->object;
  // Velocities are cleared before the state changes; otherwise the body would resume its old
  // motion on waking.
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  o.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (actor && actor->object) actor->object->activate(true);
}

// A body without a Bullet object counts as not sleeping.
bool RigidBody::IsSleeping() const { return actor && actor->object && !actor->object->isActive(); }

bool RigidBody::IsInWorld() const { return actor && actor->inWorld; }

void RigidBody::IgnoreCollisionsWith(RigidBody& other, bool ignore) {
  if (&other == this) return;
  auto remember = [ignore](RigidBody& a, RigidBody& b) {
    // Erasing first keeps a repeated call from adding a duplicate, drops references to destroyed
    // bodies, and is the whole removal when ignore is false.
    std::erase_if(a.ignored, [&](const Ref<RigidBody>& r) { return !r || r.Get() == &b; });
    if (ignore) a.ignored.emplace_back(&b);
  };
  remember(*this, other);
  remember(other, *this);
  // Before the first enabling only the two lists record the pair.
  if (world) world->Internals().SetIgnored(*this, other, ignore);
}

void RigidBody::SetCollisionGroup(int group) {
  // Clamped before the comparison, so -3 on a body without a group becomes 0 and returns early.
  group = std::max(group, 0);
  if (group == collisionGroup) return;
  collisionGroup = group;
  if (actor) world->Internals().SetCollisionGroup(*actor, group);
}

void RigidBody::RefreshColliders() {
  if (actor) world->Internals().RefreshBody(*actor);
}

}  // namespace sj
