// The physics world: construction, the module's own calls (gravity, the layer matrix, counts),
// the lifecycle requests components send, and the step (sync before it, poses written back after
// it). Structure, joints, contacts and queries live in the files beside this one.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/physics/physics_block_cache.h"
#include "platform/physics/physics_world_internal.h"

namespace sj {

using namespace physics_detail;

// ================================================================================================
// Material combination (Bullet asks through two global callbacks)
// ================================================================================================
namespace {

float Combine(float a, float b, MaterialCombine mode) {
  switch (mode) {
    case MaterialCombine::Minimum:
      return std::min(a, b);
    case MaterialCombine::Multiply:
      return a * b;
    case MaterialCombine::Maximum:
      return std::max(a, b);
    case MaterialCombine::Average:
      break;
  }
  return 0.5f * (a + b);
}

// Unity-style material combination; objects that are not ours keep Bullet's product.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  PhysicsActor* x = ActorOf(a);
  PhysicsActor* y = ActorOf(b);
  if (!x || !y) return a->getFriction() * b->getFriction();
  // std::max compares the enum's numeric values, so the numbering in MaterialCombine is what ranks
  // the modes; renumbering it changes which one wins. Average (0) against Multiply (2) picks
  // Multiply, so frictions 0.6 and 0.5 give 0.3.
  auto mode = std::max(x->material.FrictionCombine, y->material.FrictionCombine);
  return Combine(x->material.Friction, y->material.Friction, mode);
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  PhysicsActor* x = ActorOf(a);
  PhysicsActor* y = ActorOf(b);
  if (!x || !y) return a->getRestitution() * b->getRestitution();
  // Picked from BounceCombine alone, so one pair may average its friction and still take the
  // maximum bounce.
  auto mode = std::max(x->material.BounceCombine, y->material.BounceCombine);
  return Combine(x->material.Bounciness, y->material.Bounciness, mode);
}

}  // namespace

// ================================================================================================
// Construction
// ================================================================================================
PhysicsWorldInternals::PhysicsWorldInternals(Scene& scene, const PhysicsSettings& settings)
    : scene(scene), log(scene.GetLog()), settings(settings) {
  InstallBulletBlockCache();  // normally in place already; this keeps the file linked in
  matrix.fill(kAllLayers);
  world.setGravity(ToBt(settings.Gravity));
  // Zero or negative settings become one iteration.
  world.getSolverInfo().m_numIterations = std::max(1, settings.SolverIterations);
  // Same insertion order + sorted pairs = the same run every time.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  pairCache.setOverlapFilterCallback(&pairFilter);
  // Static colliders only move when code moves them; we refresh those boxes ourselves.
  world.setForceUpdateAllAabbs(false);
  // Stateless policy functions: materials combine the way the game's tuning expects.
  gCalculateCombinedFrictionCallback = &CombineFriction;
  // Both callbacks are process-wide Bullet globals, so each world constructed stores the same two
  // pointers again.
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  queryObject.setCollisionShape(&querySphere);
  // Step recomputes damping only when its step length differs from lastDt, so this starts at the
  // scene's fixed step.
  lastDt = scene.GetTime().FixedDeltaTime();
  actors.reserve(64);
  bodyOrder.reserve(64);
  colliders.reserve(64);
  current.reserve(64);
  previous.reserve(64);
  events.reserve(128);
  exitScratch.reserve(16);
  removals.reserve(16);
}

PhysicsWorldInternals::~PhysicsWorldInternals() {
  // Bullet's world must not outlive what it points at, nor touch it when it goes.
  for (auto& record : jointRecords) {
    // Constraints go before the bodies they refer to. Clearing record, and below it the actor
    // pointers, leaves surviving components with null instead of a pointer into freed memory.
    world.removeConstraint(record->constraint.get());
    record->joint->record = nullptr;
  }
  jointRecords.clear();
  for (auto& actor : actors) {
    if (actor->inWorld) world.removeRigidBody(actor->object.get());
    actor->inWorld = false;
    if (actor->body) actor->body->actor = nullptr;
    if (actor->collider) actor->collider->actor = nullptr;
    for (Collider* c : actor->children)
      if (c) c->actor = nullptr;
  }
  actors.clear();
}

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : scene(scene), impl(std::make_unique<PhysicsWorldInternals>(scene, settings)) {
  // A second world is only reported; construction has already gone ahead by this point.
  if (scene.GetModule<PhysicsWorld>())
    scene.GetLog().Error(
        "Physics: a second PhysicsWorld was added to the scene; bodies made before it stay in the "
        "first");
}

// Defined here because unique_ptr needs the complete PhysicsWorldInternals to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Creates the world on first use and passes no settings of its own. A world with chosen settings
// must therefore be added before anything calls this, or it becomes the reported second one.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (PhysicsWorld* world = scene.GetModule<PhysicsWorld>()) return *world;
  return scene.AddModule<PhysicsWorld>(scene);
}

void PhysicsWorld::OnPhysicsWorldStep(float seconds) {
  // Written as a negated comparison so that NaN is refused too; "seconds <= 0" would let it
  // through. A refused step leaves poses, contacts and the step count as they were.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  impl->Step(seconds);
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  if (!Finite(gravity)) {
    impl->log.Error("Physics: refused a non-finite gravity");
    return;
  }
  impl->settings.Gravity = gravity;
  impl->world.setGravity(ToBt(gravity));
  // Bullet keeps a gravity on each body and its world call passes over sleeping ones, so every
  // body has its settings applied again.
  for (PhysicsActor* a : impl->bodyOrder) impl->ApplyBodySettings(*a);
}

int PhysicsWorld::NewCollisionGroup() { return impl->nextCollisionGroup++; }
int PhysicsWorld::SolverIterations() const { return impl->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int iterations) {
  impl->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

bool PhysicsWorld::SetLayerCollision(std::string_view layerA, std::string_view layerB,
                                     bool collide) {
  const LayerTable& table = scene.Layers();
  int a = table.NameToLayer(layerA);
  int b = table.NameToLayer(layerB);
  // Both names are checked before the matrix is touched, so a failed call changes nothing. A
  // negative index marks an unknown name, and only the first bad one is logged.
  for (auto [name, layer] : {std::pair{layerA, a}, std::pair{layerB, b}}) {
    if (layer >= 0) continue;
    impl->log.Error(Concat("Physics: unknown layer \"", name, "\" in the collision matrix"));
    return false;
  }
  return SetLayerCollision(a, b, collide);
}

bool PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= LayerTable::kCount || b < 0 || b >= LayerTable::kCount) {
    impl->log.Error(Concat("Physics: layer ", a < 0 || a >= LayerTable::kCount ? a : b,
                           " is outside the collision matrix"));
    return false;
  }
  auto set = [&](int row, int column) {
    // Both directions are written to keep the matrix symmetric: SetLayerCollision(3, 5, false)
    // clears bit 5 in row 3 and bit 3 in row 5. With a equal to b the same bit is simply written
    // twice.
    if (collide)
      impl->matrix[row] |= LayerBit(column);
    else
      impl->matrix[row] &= ~LayerBit(column);
  };
  set(a, b);
  set(b, a);
  // Objects already in the world keep their old filters until the next sync refreshes them.
  impl->filtersDirty = true;
  return true;
}

// Reading one row is enough, because SetLayerCollision writes both.
bool PhysicsWorld::LayersCollide(int a, int b) const { return (impl->Row(a) & LayerBit(b)) != 0; }
LayerMask PhysicsWorld::CollisionMask(int layer) const { return impl->Row(layer); }

std::size_t PhysicsWorld::BodyCount() const { return impl->bodyOrder.size(); }
std::size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }
std::size_t PhysicsWorld::JointCount() const { return impl->jointRecords.size(); }
long long PhysicsWorld::StepCount() const { return impl->steps; }

// Brings Bullet's poses up to date with the transforms without stepping. While Busy it does
// nothing, since a sync restructures the actor and collider lists.
void PhysicsWorld::SyncTransforms() {
  if (impl->Busy()) return;
  impl->SyncBeforeStep();
}

void PhysicsWorld::RefreshHierarchy(SceneObject& object) {
  Transform& root = object.GetTransform();
  for (std::size_t i = 0; i < impl->colliders.size(); ++i) {
    Collider* c = impl->colliders[i];
    Transform& t = c->GetTransform();
    // Matches the object itself and everything below it. Colliders are only marked here, because
    // reattaching one would change the list this loop is walking.
    if (&t != &root && !t.IsChildOf(root)) continue;
    c->rehome = true;  // the next sync re-homes it
  }
  for (PhysicsActor* a : impl->bodyOrder) a->depth = -1;  // re-sorted at the next sync
  if (!impl->Busy()) impl->SyncBeforeStep();  // inside a report: before the next step
}

// ================================================================================================
// Lifecycle requests
// ================================================================================================
void PhysicsWorldInternals::BodyEnabled(RigidBody& body) {
  // A body disabled and enabled again while Busy still has its actor, so nothing is queued here;
  // Settle then finds it active and drops the waiting removal.
  if (body.actor || body.pendingAdd) return;
  body.pendingAdd = true;
  pendingBodies.push_back(&body);
}

void PhysicsWorldInternals::BodyDisabled(RigidBody& body) {
  if (body.pendingAdd) {
    body.pendingAdd = false;
    // The body never reached the world, so dropping it from the queue is all that is needed, and
    // no stale pointer is left for the flush.
    std::erase(pendingBodies, &body);
    return;
  }
  if (!body.actor) return;
  if (scene.IsTearingDown()) {
    RemoveBody(body);
    return;
  }
  if (Busy()) {
    // Settle checks the actor and the enabled state again when it gets here, so a repeated or
    // outdated entry has no effect.
    removals.push_back({nullptr, &body, false});
    return;
  }
  RemoveBody(body);
  Settle();
}

void PhysicsWorldInternals::ColliderEnabled(Collider& collider) {
  if (collider.leaving) {  // switched off and on again within one callback: it never left
    // The queued entry stays in removals. Settle skips it because the collider is active, unless
    // it was queued by Reattach, which goes ahead regardless.
    collider.leaving = false;
    return;
  }
  if (collider.actor || collider.pendingAdd) return;
  collider.pendingAdd = true;
  pendingColliders.push_back(&collider);
}

void PhysicsWorldInternals::ColliderDisabled(Collider& collider) {
  if (collider.pendingAdd) {
    collider.pendingAdd = false;
    std::erase(pendingColliders, &collider);
    return;
  }
  if (!collider.actor) return;
  if (scene.IsTearingDown()) {
    DetachCollider(collider, false);
    return;
  }
  if (Busy()) {
    // The leaving flag keeps a collider from being queued twice while its first entry is waiting.
    if (!collider.leaving) removals.push_back({&collider, nullptr, false});
    collider.leaving = true;
    return;
  }
  DetachCollider(collider, true);
  Settle();
}

void PhysicsWorldInternals::JointEnabled(Joint& joint) {
  if (joint.record || joint.pending) return;
  joint.pending = true;
  pendingJoints.push_back(&joint);
}

void PhysicsWorldInternals::JointDisabled(Joint& joint) {
  if (joint.pending) {
    joint.pending = false;
    std::erase(pendingJoints, &joint);
  }
  // Joints do not go through the removals queue; an existing record is handed straight to
  // DestroyJoint.
  if (joint.record) DestroyJoint(*joint.record, false);
}

// The collider must already have an actor, which is dereferenced unchecked. A body is rebuilt
// whole, while a collider with its own object only has its shape swapped.
void PhysicsWorldInternals::ShapeChanged(Collider& collider) {
  std::unique_ptr<ColliderShape> old = std::move(collider.shape);
  BuildShape(collider);
  PhysicsActor& a = *collider.actor;
  if (a.kind == ActorKind::Body) {
    Rebuild(a);
    return;
  }
  // The old shape stays alive until the object no longer uses it.
  const bool wasIn = a.inWorld;
  // Bullet's bounding box and cached contacts belong to the old shape, so the object leaves the
  // world for the swap. It returns only if it was in before.
  RemoveFromWorld(a);
  a.object->setCollisionShape(collider.shape->shape.get());
  if (a.owner) {
    // Only the frame relative to the owning body is stored; the next sync turns it into a world
    // pose. An object without an owner gets its world pose right away.
    a.fromOwner = LocalFrame(collider, a.owner->body->Object());
  } else {
    a.toBullet = LocalFrame(collider, collider.Object());
    a.object->setWorldTransform(ObjectPose(collider.Object()) * a.toBullet);
    a.object->setInterpolationWorldTransform(a.object->getWorldTransform());
  }
  if (wasIn) AddToWorld(a);
}

// Removals asked for while callbacks ran, then adds; repeated until nothing is left.
void PhysicsWorldInternals::Settle() {
  if (Busy() || settling) return;
  settling = true;
  for (std::size_t i = 0; i < removals.size(); ++i) {
    // The entry is copied and the loop goes by index because removals may grow while it runs,
    // which can move its storage. Entries added meanwhile are handled in the same pass.
    Removal r = removals[i];
    if (r.collider) {
      Collider& c = *r.collider;
      c.leaving = false;
      if (!c.actor) continue;
      if (!r.reattach && c.IsActiveAndEnabled()) continue;  // switched back on meanwhile
      DetachCollider(c, true);
      // A reattached collider that is still enabled queues up as new; a disabled one stays out.
      if (c.IsActiveAndEnabled() && !c.pendingAdd) {
        c.pendingAdd = true;
        pendingColliders.push_back(&c);
      }
    } else if (r.body && r.body->actor && !r.body->IsActiveAndEnabled()) {
      RemoveBody(*r.body);
    }
  }
  removals.clear();
  settling = false;
}

// Detaches now but only queues the way back in: the collider has no actor until FlushAdds runs.
// While Busy even the detaching waits, as an entry that Settle carries out in the same way.
void PhysicsWorldInternals::Reattach(Collider& collider) {
  if (!collider.actor) return;
  if (Busy()) {
    if (!collider.leaving) removals.push_back({&collider, nullptr, true});
    collider.leaving = true;
    return;
  }
  DetachCollider(collider, true);
  if (collider.IsActiveAndEnabled() && !collider.pendingAdd) {
    collider.pendingAdd = true;
    pendingColliders.push_back(&collider);
  }
  Settle();
}

// ================================================================================================
// Stepping
// ================================================================================================
void PhysicsWorldInternals::Step(float dt) {
  if (dt != lastDt) {  // drag depends on the step length (slow motion changes it)
    lastDt = dt;
    for (PhysicsActor* a : bodyOrder) {
      RigidBody& b = *a->body;
      if (a->object) a->object->setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
    }
  }
  SyncBeforeStep();
  // With zero substeps Bullet advances exactly once by dt, without its own time accumulator or
  // pose interpolation.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  // Poses are written back before contacts are delivered, so code that runs during delivery reads
  // this step's transforms. FlushAdds comes last to take up what was enabled meanwhile.
  WriteBack();
  CollectContacts();
  DiffAndDeliver();
  FlushAdds();
}

// What changed since the last step: new objects, re-parenting, layers, poses moved by code.
void PhysicsWorldInternals::SyncBeforeStep() {
  Settle();
  for (std::size_t i = 0; i < colliders.size();) {
    Collider* c = colliders[i];
    Transform* parent = c->GetTransform().Parent();
    if (parent == c->lastParent && !c->rehome) {
      ++i;
      continue;
    }
    // Both marks are updated before Reattach, and i stays put because the removal moves another
    // collider into this slot. If the same one were still here, it would now pass the test above,
    // so the loop ends.
    c->lastParent = parent;
    c->rehome = false;
    Reattach(*c);  // takes it out of the list until the flush below brings it back
  }
  // Bodies whose place in the hierarchy changed re-sort, parents first.
  bool resort = false;
  for (PhysicsActor* a : bodyOrder) {
    int depth = 0;
    if (a->depth < 0) {
      // Depth counts ancestors: 0 for a root object, 2 for one with a parent and a grandparent.
      // WriteBack follows this order, since placing a parent after its child would drag the child
      // off its simulated pose.
      for (Transform* t = a->body->GetTransform().Parent(); t; t = t->Parent()) ++depth;
      a->depth = depth;
      resort = true;
    }
  }
  if (resort) {  // insertion sort: stable and without a buffer
    for (std::size_t i = 1; i < bodyOrder.size(); ++i)
      for (std::size_t j = i; j > 0 && bodyOrder[j - 1]->depth > bodyOrder[j]->depth; --j)
        std::swap(bodyOrder[j - 1], bodyOrder[j]);
  }
  FlushAdds();

  for (const auto& owned : actors) {
    PhysicsActor& a = *owned;
    if (!a.object) continue;
    const int layer = LayerOf(a);
    if (layer != a.layer || filtersDirty) RefreshFilter(a);
    if (a.kind == ActorKind::Body) {
      a.colliderLayers = 0;
      // A body's colliders may sit on different layers, so their bits are gathered into one mask.
      for (Collider* c : a.children) a.colliderLayers |= LayerBit(c->Object().Layer());
      // Saved now because the solver changes the velocity during the step.
      a.velocityBefore = ToGlm(a.object->getLinearVelocity());
    } else {
      a.colliderLayers = LayerBit(layer);
    }
    if (a.owner) continue;  // riding triggers follow their body below

    const Transform& t = a.poseObject->GetTransform();
    glm::vec3 p = t.Position();
    glm::quat q = t.Rotation();
    RigidBody* body = a.kind == ActorKind::Body ? a.body : nullptr;
    const bool targeted = body && (body->hasTargetPosition || body->hasTargetRotation);
    // Exact comparison is intended: WriteBack stores what it wrote, so only a move made by other
    // code shows up as a difference.
    const bool moved = p != a.lastPosition || q != a.lastRotation;
    if (!moved && !targeted) continue;
    if (!Finite(p) || !Finite(q)) {
      log.Error(Concat("Physics: refused a non-finite pose of '", a.poseObject->Name(), "'"));
      a.lastPosition = p;
      a.lastRotation = q;
      continue;
    }
    a.lastPosition = p;
    a.lastRotation = q;
    if (targeted) {
      // A target replaces only its own part. With just a target position, the rotation still comes
      // from the transform.
      if (body->hasTargetPosition) p = body->targetPosition;
      if (body->hasTargetRotation) q = body->targetRotation;
    }
    // toBullet leads from the object's pose to that of the Bullet object. With an offset of (0, 1,
    // 0), an unrotated object at (5, 0, 0) is simulated at (5, 1, 0); WriteBack applies the
    // inverse to return to (5, 0, 0).
    const btTransform pose = Pose(p, q) * a.toBullet;
    a.object->setWorldTransform(pose);
    // A kinematic move keeps its start pose so Bullet derives the velocity contacts feel.
    const bool kinematicMove = targeted && body->kinematic;
    if (!kinematicMove) a.object->setInterpolationWorldTransform(pose);
    // Bullet does not simulate a sleeping body, so one moved by code would hang in place unless
    // woken.
    if (body && !body->kinematic) a.object->activate(true);
    if (a.inWorld) world.updateSingleAabb(a.object.get());
  }
  filtersDirty = false;

  for (const auto& owned : actors) {
    PhysicsActor& a = *owned;
    if (!a.owner || !a.object || !a.owner->object) continue;
    // Runs as a second pass so that every owner already has its new pose. Undoing the owner's
    // toBullet gives the body object's pose, from which fromOwner places the trigger.
    const btTransform ownerPose =
        a.owner->object->getWorldTransform() * a.owner->toBullet.inverse();
    const btTransform pose = ownerPose * a.fromOwner;
    a.object->setWorldTransform(pose);
    a.object->setInterpolationWorldTransform(pose);
  }
}

void PhysicsWorldInternals::WriteBack() {
  for (PhysicsActor* a : bodyOrder) {
    RigidBody& body = *a->body;
    btRigidBody& o = *a->object;
    // Sleeping bodies are skipped, and a kinematic one is written only if it had a target this
    // step. Targets last one step, so the flags are cleared even when nothing is written.
    const bool write =
        body.kinematic ? (body.hasTargetPosition || body.hasTargetRotation) : o.isActive();
    body.hasTargetPosition = false;
    body.hasTargetRotation = false;
    if (!write) continue;
    const btTransform& bt = o.getWorldTransform();
    if (!Finite(bt) || !Finite(ToGlm(o.getLinearVelocity())) ||
        !Finite(ToGlm(o.getAngularVelocity()))) {
      log.Error(
          Concat("Physics: '", body.Name(), "' left the finite range; put back where it was"));
      // Falls back to the last pose synced or written. The velocities are zeroed as well, or a
      // non-finite one would spoil the pose again in the next step.
      const btTransform back = Pose(a->lastPosition, a->lastRotation) * a->toBullet;
      o.setWorldTransform(back);
      o.setInterpolationWorldTransform(back);
      o.setLinearVelocity(btVector3(0, 0, 0));
      o.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    const btTransform pose = bt * a->toBullet.inverse();
    Transform& t = a->poseObject->GetTransform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // Read back from the transform rather than copied from pose, because converting through a
    // parent can round the values and the next sync would take the difference for a move.
    a->lastPosition = t.Position();
    a->lastRotation = t.Rotation();
  }
}

}  // namespace sj
