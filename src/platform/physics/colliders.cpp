// The collider components: their settings, checked and handed to the world, which rebuilds the
// shape or re-homes the collider.
#include "platform/physics/colliders.h"

#include <cmath>

#include "platform/physics/physics_world_internal.h"

namespace sj {

using namespace physics_detail;

// ================================================================================================
// Colliders
// ================================================================================================
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnabled() {
  // Of adds a PhysicsWorld to the scene if it has none. The call below just queues the collider;
  // it gets an actor at the next flush, before a step or query.
  world = &PhysicsWorld::Of(GetScene());
  world->Internals().ColliderEnabled(*this);
}

void Collider::OnDisabled() {
  // A collider that was not enabled yet has no world to leave.
  if (world) world->Internals().ColliderDisabled(*this);
}

RigidBody* Collider::AttachedRigidBody() const { return actor ? actor->OwningBody() : nullptr; }

void Collider::ShapeChanged() {
  // Once in the world the shape is replaced at once, since Bullet holds a pointer to it. Otherwise
  // it is dropped, and AttachCollider builds one when it finds none.
  if (world && actor) {
    world->Internals().ShapeChanged(*this);
    return;
  }
  shape.reset();  // built with the new values when it enters the world
}

void Collider::SetCenter(const glm::vec3& value) {
  if (!Finite(value)) {
    GetLog().Error(Concat("Physics: refused a non-finite collider centre on '", Name(), "'"));
    return;
  }
  center = value;
  ShapeChanged();
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  // Solid colliders live inside their body's actor while triggers get an actor of their own, so
  // the switch takes the collider out and queues it again.
  if (world && actor) world->Internals().Reattach(*this);
}

void Collider::SetMaterial(const PhysicsMaterial& value) {
  material = value;
  if (!actor || !actor->object) return;
  // The new value is stored above in either case. Rebuild reads it from children[0], so it takes
  // effect later if this collider becomes the first.
  if (actor->kind == ActorKind::Body && (actor->children.empty() || actor->children[0] != this))
    return;  // a compound body wears its first collider's material
  actor->material = value;
  actor->object->setFriction(value.Friction);
  actor->object->setRestitution(value.Bounciness);
}

namespace {
// Written so that NaN fails as well: NaN > 0 is false.
bool PositiveSize(float v) { return v > 0 && std::isfinite(v); }
}  // namespace

void BoxCollider::SetSize(const glm::vec3& value) {
  if (!PositiveSize(value.x) || !PositiveSize(value.y) || !PositiveSize(value.z)) {
    GetLog().Error(Concat("Physics: refused box size on '", Name(), "'"));
    return;
  }
  size = value;
  ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  if (!PositiveSize(value)) {
    GetLog().Error(Concat("Physics: refused sphere radius ", value, " on '", Name(), "'"));
    return;
  }
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  if (!PositiveSize(value)) {
    GetLog().Error(Concat("Physics: refused capsule radius ", value, " on '", Name(), "'"));
    return;
  }
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (!PositiveSize(value)) {
    GetLog().Error(Concat("Physics: refused capsule height ", value, " on '", Name(), "'"));
    return;
  }
  height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
  direction = value;
  ShapeChanged();
}

void ConvexCollider::SetPoints(std::vector<glm::vec3> value) {
  // All points are checked before the old ones are replaced, so one bad point leaves the hull as
  // it was.
  for (const glm::vec3& p : value) {
    if (Finite(p)) continue;
    GetLog().Error(Concat("Physics: refused a non-finite hull point on '", Name(), "'"));
    return;
  }
  points = std::move(value);
  ShapeChanged();
}

}  // namespace sj
