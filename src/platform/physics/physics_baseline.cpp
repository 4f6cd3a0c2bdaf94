// The bare Bullet world the physics benchmark measures our layer against: a copy of a
// PhysicsWorld's bodies, shapes, filters and joints, stepped without our layer's work.
#include "platform/physics/physics_world_internal.h"
#include "platform/physics/physics_baseline.h"
#include "platform/physics/physics_block_cache.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>


namespace sj {

using namespace physics_detail;

// ================================================================================================
// Baseline: a bare copy of the world, for the benchmark
// ================================================================================================
struct PhysicsBaseline::Impl {
  // The order of these members matters: the world is built from those above it and, as members are
  // destroyed in reverse, goes before them.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  LayerAndGroupFilter pairFilter;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  // Runs parallel to bodies, so one index serves both lists.
  std::vector<const RigidBody*> sources;  // per copy: the body it copies, or null
  // Shared by the sweeps, which set its radius per call.
  btSphereShape sphere{1.f};

  // The lists are declared after the world and are freed before it, so their contents must be
  // taken out here. Constraints leave first because they refer to bodies.
  ~Impl() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

PhysicsBaseline::PhysicsBaseline(PhysicsWorld& source) : impl(std::make_unique<Impl>()) {
  PhysicsWorldInternals& from = source.Internals();
  // Queued bodies, colliders and joints must be in the source world before it is copied.
  from.FlushAdds();
  btDiscreteDynamicsWorld& to = impl->world;
  to.setGravity(from.world.getGravity());
  to.getSolverInfo().m_numIterations = from.world.getSolverInfo().m_numIterations;
  to.getDispatchInfo().m_deterministicOverlappingPairs = true;
  to.getPairCache()->setOverlapFilterCallback(&impl->pairFilter);
  // Bounds are then updated for active objects alone, so sleeping and static ones cost nothing in
  // a step.
  to.setForceUpdateAllAabbs(false);
  std::vector<std::pair<const btRigidBody*, btRigidBody*>> copies;
  // The same insertion order as the source world.
  const btCollisionObjectArray& objects = from.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* rb = btRigidBody::upcast(objects[i]);
    if (!rb) continue;
    // Bullet stores the inverse mass: 0.25 gives 4, and 0 stays 0, which marks static and
    // kinematic bodies.
    const float mass = rb->getInvMass() > 0 ? 1.f / rb->getInvMass() : 0.f;
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, const_cast<btCollisionShape*>(rb->getCollisionShape()),
        rb->getLocalInertia());
    info.m_startWorldTransform = rb->getWorldTransform();
    info.m_friction = rb->getFriction();
    info.m_restitution = rb->getRestitution();
    info.m_linearDamping = rb->getLinearDamping();
    info.m_angularDamping = rb->getAngularDamping();
    info.m_linearSleepingThreshold = rb->getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = rb->getAngularSleepingThreshold();
    auto copy = std::make_unique<btRigidBody>(info);
    // Set after construction, because the constructor chooses the static flag from the mass, and
    // before insertion, where Bullet reads it.
    copy->setCollisionFlags(rb->getCollisionFlags());
    copy->setUserIndex2(rb->getUserIndex2());
    copy->setFlags(rb->getFlags());
    copy->setLinearFactor(rb->getLinearFactor());
    copy->setAngularFactor(rb->getAngularFactor());
    copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
    copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
    copy->setLinearVelocity(rb->getLinearVelocity());
    copy->setAngularVelocity(rb->getAngularVelocity());
    const btBroadphaseProxy* handle = rb->getBroadphaseHandle();
    // The objects come from the source world's own list, so they have a broadphase handle to take
    // the filter from.
    to.addRigidBody(copy.get(), handle->m_collisionFilterGroup, handle->m_collisionFilterMask);
    // Must follow addRigidBody, which gives a dynamic body the world's gravity unless its flags
    // forbid it.
    copy->setGravity(rb->getGravity());
    // Forced so that bodies asleep in the source start asleep here too.
    copy->forceActivationState(rb->getActivationState());
    const PhysicsActor* actor = ActorOf(rb);
    // Static colliders and triggers get a null entry, which keeps the indices aligned with bodies.
    impl->sources.push_back(actor && actor->kind == ActorKind::Body ? actor->body : nullptr);
    copies.push_back({rb, copy.get()});
    impl->bodies.push_back(std::move(copy));
  }
  auto copyOf = [&](const btRigidBody& rb) -> btRigidBody& {
    for (auto& [original, copy] : copies)
      if (original == &rb) return *copy;
    // A body without a copy maps to Bullet's shared fixed body, which covers joints anchored to
    // the world.
    return btTypedConstraint::getFixedBody();
  };
  // The joint frames can be taken over unchanged because the copies use the same shapes and so the
  // same Bullet frames.
  for (const auto& record : from.jointRecords) {
    btTypedConstraint* c = record->constraint.get();
    btRigidBody& a = copyOf(c->getRigidBodyA());
    btRigidBody& b = copyOf(c->getRigidBodyB());
    std::unique_ptr<btTypedConstraint> copy;
    if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
      auto h = std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(), hinge->getBFrame());
      // A hinge without a limit is left to turn freely.
      if (hinge->hasLimit()) h->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit());
      copy = std::move(h);
    } else if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
      auto t = std::make_unique<btConeTwistConstraint>(a, b, cone->getAFrame(), cone->getBFrame());
      t->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
      copy = std::move(t);
    } else if (auto* fixed = dynamic_cast<btFixedConstraint*>(c)) {
      copy = std::make_unique<btFixedConstraint>(a, b, fixed->getFrameOffsetA(),
                                                 fixed->getFrameOffsetB());
    } else {
      // Other kinds of constraint are left out of the copy.
      continue;
    }
    copy->setOverrideNumSolverIterations(c->getOverrideNumSolverIterations());
    // Bullet's flag switches collision between the linked bodies off, so it is the opposite of
    // EnableCollision.
    to.addConstraint(copy.get(), !record->joint->EnableCollision);
    impl->constraints.push_back(std::move(copy));
  }
}

PhysicsBaseline::~PhysicsBaseline() = default;

// With zero substeps Bullet advances by exactly the given time in one step, without saving up a
// remainder.
void PhysicsBaseline::Step(float seconds) { impl->world.stepSimulation(seconds, 0, seconds); }

std::size_t PhysicsBaseline::BodyCount() const { return impl->bodies.size(); }

std::size_t PhysicsBaseline::IndexOf(const RigidBody& body) const {
  // A linear search by address. The result for a body without a copy is not a valid index for
  // Position, Rotation or SetVelocity, but SphereSweep takes it to mean that nothing is skipped.
  for (std::size_t i = 0; i < impl->sources.size(); ++i)
    if (impl->sources[i] == &body) return i;
  return impl->bodies.size();
}

glm::vec3 PhysicsBaseline::Position(std::size_t index) const {
  // This is the origin of the Bullet frame, at the shape's centre or the centre of mass, so it can
  // differ from the scene object's position. The index must be below BodyCount().
  return ToGlm(impl->bodies[index]->getWorldTransform().getOrigin());
}

glm::quat PhysicsBaseline::Rotation(std::size_t index) const {
  return ToGlm(impl->bodies[index]->getWorldTransform().getRotation());
}

void PhysicsBaseline::SetVelocity(std::size_t index, const glm::vec3& linear,
                                  const glm::vec3& angular) {
  btRigidBody& b = *impl->bodies[index];
  b.setLinearVelocity(ToBt(linear));
  b.setAngularVelocity(ToBt(angular));
}

bool PhysicsBaseline::SphereSweep(std::size_t ignore, const glm::vec3& origin, float radius,
                                  const glm::vec3& direction, float distance, unsigned mask,
                                  float& hitDistance) {
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    const btCollisionObject* skip = nullptr;
    unsigned mask = ~0u;
    // Replaces Bullet's two-way group and mask test: a copy is hit when its layer bit is in the
    // mask, whatever its own mask says.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != skip &&
             (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask) != 0;
    }
  };
  const btVector3 from = ToBt(origin);
  // The direction may have any length except zero, since it is normalised and distance sets the
  // reach.
  const btVector3 end = ToBt(origin + glm::normalize(direction) * distance);
  Sweep sweep(from, end);
  sweep.skip = ignore < impl->bodies.size() ? impl->bodies[ignore].get() : nullptr;
  sweep.mask = mask;
  impl->sphere.setUnscaledRadius(radius);
  impl->world.convexSweepTest(&impl->sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), end), sweep);
  if (!sweep.hasHit()) return false;
  // Bullet reports the hit as a fraction of the path: 0.25 over a distance of 8 gives 2. Without a
  // hit the caller's value is left untouched.
  hitDistance = sweep.m_closestHitFraction * distance;
  return true;
}

// Bullet's blocks go through the world's block cache, which counts what it takes from the heap.
void PhysicsBaseline::CountBulletAllocations() { InstallBulletBlockCache(); }
long long PhysicsBaseline::BulletAllocationCount() { return BulletHeapAllocations(); }

}  // namespace sj
