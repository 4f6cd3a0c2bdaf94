// The Bullet side of the physics layer: actors (one Bullet rigid body per simulated body, static
// collider or trigger), shapes, the layer filter, stepping, pose sync, the contact diff and its
// delivery, queries and joints. Nothing here is visible to the game; see physics.h for the rules.
#include "platform/physics/physics.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/physics/physics_baseline.h"
#include "platform/physics/physics_joints.h"

namespace sj {

// ================================================================================================
// Conversions and small helpers
// ================================================================================================
namespace {

// ActorOf compares an object's user index with this before it casts the user pointer. An object
// without the tag, such as the query probe, is treated as foreign.
constexpr int kActorTag = 0x53A7;      // user index of every collision object we own
// ValidRay cuts longer distances to this, so an infinite maxDistance still gives a finite end
// point.
constexpr float kQueryLimit = 1.0e4f;  // longest ray or sweep Bullet is asked for

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The component order differs: Bullet's constructor takes w last, glm's takes it first.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
         std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

// Unity's drag slows by 1 / (1 + drag * dt) per step; Bullet damps by (1 - d)^dt.
float DampingFor(float drag, float dt) {
  // Setting (1 - d)^dt equal to 1 / (1 + drag * dt) gives d = 1 - (1 + drag * dt)^(-1 / dt). With
  // drag 1 and dt 0.02 that is 1 - 1.02^-50, about 0.63, and one step then keeps 0.37^0.02, about
  // 0.98 of the speed, which is 1 / 1.02. The result depends on dt, so Step recomputes it when the
  // step length changes.
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

// Average leaves the switch and shares the final return, which also serves a value outside the
// enum.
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

// An orthonormal frame whose `column` axis is `axis` (the other two follow `hint` where they can).
btMatrix3x3 FrameWithAxis(glm::vec3 axis, glm::vec3 hint, int column) {
  // A zero axis cannot be normalised, so a default stands in: x for column 0, z otherwise.
  if (glm::dot(axis, axis) < 1e-12f) axis = column == 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  axis = glm::normalize(axis);
  // Removing the part of the hint that lies along the axis leaves a vector at right angles to it.
  // If almost nothing remains, the two were parallel and a coordinate axis is used instead.
  hint -= axis * glm::dot(hint, axis);
  if (glm::dot(hint, hint) < 1e-8f) {
    // The x axis serves unless the frame's axis is itself close to x; then y does, so the
    // projection below cannot come out near zero.
    glm::vec3 pick = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    hint = pick - axis * glm::dot(pick, axis);
  }
  hint = glm::normalize(hint);
  glm::vec3 third = glm::cross(axis, hint);
  glm::vec3 cols[3];
  // The two orders keep the frame right-handed, so it is a pure rotation. For column 2 with axis
  // (0,0,1) and hint (1,0,0), y becomes z cross x = (0,1,0) and the result is the identity.
  if (column == 0) {  // x = axis, y = hint, z = x * y
    cols[0] = axis;
    cols[1] = hint;
    cols[2] = third;
  } else {  // z = axis, x = hint, y = z * x
    cols[2] = axis;
    cols[0] = hint;
    cols[1] = glm::cross(axis, hint);
  }
  // Bullet's constructor takes its numbers row by row, so the columns are spread across the rows
  // here.
  return btMatrix3x3(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z,
                     cols[1].z, cols[2].z);
}

}  // namespace

// ================================================================================================
// Bullet-side records
// ================================================================================================
struct ColliderShape {
  // The Bullet shape is referenced by raw pointer from a rigid body or compound, so it has to
  // outlive that use. The volume weighs the collider in the centre of mass that Rebuild computes.
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0;
};

enum class ActorKind { Body, Static, Trigger };

// The link between components and one Bullet object. For an actor without an owner, the object's
// pose times toBullet is the Bullet transform; Rebuild, SyncBeforeStep and WriteBack convert with
// it in both directions. A solid collider shares its body's actor, while a static collider or a
// trigger has one of its own. Components and other actors point here by raw pointer, so those
// pointers are cleared before the actor is deleted.
struct PhysicsActor {
  ActorKind kind = ActorKind::Static;
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCompoundShape> emptyShape;
  RigidBody* body = nullptr;                           // Body: the component
  Collider* collider = nullptr;                        // Static and Trigger: the one collider
  PhysicsActor* owner = nullptr;                       // Trigger: the body it rides on, if any
  std::vector<Collider*> children;                     // Body: the colliders (compound child order)
  std::vector<PhysicsActor*> triggers;                 // Body: triggers riding on it
  std::vector<PhysicsJointRecord*> joints;             // constraints touching this actor
  SceneObject* poseObject = nullptr;                   // whose Transform places this actor
  btTransform toBullet = btTransform::getIdentity();   // pose object frame -> Bullet frame
  btTransform fromOwner = btTransform::getIdentity();  // Trigger: owner's frame -> this frame
  glm::vec3 lastPosition{0.f};
  glm::quat lastRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 velocityBefore{0.f};
  PhysicsMaterial material;
  LayerMask colliderLayers = 0;  // every layer its colliders are on (query pre-filter)
  std::size_t index = 0;         // slot in Impl::actors
  int layer = -1;
  int depth = 0;
  bool inWorld = false;
  bool usesCompound = false;
  bool dirty = false;  // in Impl::dirtyBodies
  bool fresh = true;   // not built yet: pending velocities still to apply

  // Maps a Bullet child index to a collider. The index matters just for a compound; a body with
  // one shape answers with children[0], and a static collider or trigger with its one collider.
  Collider* ColliderAt(int childIndex) const {
    if (kind != ActorKind::Body) return collider;
    if (!usesCompound) return children.empty() ? nullptr : children[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(children.size()))
      return children[childIndex];
    // Points made outside the compound's own algorithm (swept contacts) carry no child index.
    for (Collider* c : children)
      if (c) return c;
    return nullptr;
  }
  // A trigger riding on a body answers with that body, so its reports name the body just as a
  // solid collider's do. Static colliders and free triggers give null.
  RigidBody* OwningBody() const {
    if (kind == ActorKind::Body) return body;
    return owner ? owner->body : nullptr;
  }
};

// Owned by jointRecords and referenced from the joint component and from both actors' joints
// lists. DestroyJoint unhooks those references before it frees the record.
struct PhysicsJointRecord {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  PhysicsActor* a = nullptr;
  PhysicsActor* b = nullptr;  // null: the world
};

namespace {

// The tag test comes before the cast because a foreign object's user pointer could be of another
// type.
PhysicsActor* ActorOf(const btCollisionObject* object) {
  if (!object || object->getUserIndex() != kActorTag) return nullptr;
  return static_cast<PhysicsActor*>(object->getUserPointer());
}

// Unity-style material combination; objects that are not ours keep Bullet's product.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  PhysicsActor* x = ActorOf(a);
  PhysicsActor* y = ActorOf(b);
  if (!x || !y) return a->getFriction() * b->getFriction();
  // When the two materials name different modes, the one with the larger enum value wins, so the
  // result does not depend on which object Bullet passes first.
  auto mode = std::max(x->material.FrictionCombine, y->material.FrictionCombine);
  return Combine(x->material.Friction, y->material.Friction, mode);
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  PhysicsActor* x = ActorOf(a);
  PhysicsActor* y = ActorOf(b);
  if (!x || !y) return a->getRestitution() * b->getRestitution();
  auto mode = std::max(x->material.BounceCombine, y->material.BounceCombine);
  return Combine(x->material.Bounciness, y->material.Bounciness, mode);
}

// One touching collider pair as collected from the manifolds; `a` has the lower id.
struct PairRecord {
  // Built by PairKey from the two collider ids. CollectContacts sorts by it, and DiffAndDeliver
  // and Unannounce rely on that order.
  std::uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  PhysicsActor* actorA = nullptr;
  PhysicsActor* actorB = nullptr;
  // The sum of the normal impulses over the pair's points, including points that no longer fit
  // into the array below.
  glm::vec3 impulseOnA{0.f};
  std::array<ContactPoint, ContactEvent::kMaxPoints> points{};  // normals from b toward a
  int pointCount = 0;
  bool trigger = false;
  bool announced = false;  // its Enter went out, so an Exit is owed
};

// Holds a copy of the record, because the current and previous lists go on changing while events
// are delivered.
struct PendingEvent {
  int phase = 0;  // 0 enter, 1 stay, 2 exit
  PairRecord record;
};

}  // namespace

// ================================================================================================
// The world
// ================================================================================================
struct PhysicsWorld::Impl {
  Impl(Scene& scene, const PhysicsSettings& settings);
  ~Impl();

  Scene& scene;
  Log& log;
  PhysicsSettings settings;

  // Declared in construction order; destroyed in reverse.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  // Row i holds a bit for each layer that layer i collides with. SetLayerCollision writes both
  // halves, which keeps the matrix symmetric.
  std::array<LayerMask, LayerTable::kCount> matrix;
  // Owns the actors through unique_ptr, so pointers to them survive growth of the vector and the
  // slot swaps in DeleteActor.
  std::vector<std::unique_ptr<PhysicsActor>> actors;
  std::vector<PhysicsActor*> bodyOrder;  // body actors, parents before children
  std::vector<std::unique_ptr<PhysicsJointRecord>> jointRecords;
  std::vector<RigidBody*> pendingBodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Joint*> pendingJoints;
  std::vector<PhysicsActor*> dirtyBodies;  // bodies whose colliders changed during a flush
  std::vector<Collider*> colliders;        // every collider in the world, to notice re-parenting

  // One of the two pointers is set: the collider for a detach or reattach, the body for a body
  // removal.
  struct Removal {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
    bool reattach = false;  // the collider stays: it moves to another body or kind
  };
  std::vector<Removal> removals;  // asked for while busy

  // The touching pairs of the step being read. After the diff they become previous, the list that
  // exits are owed from.
  std::vector<PairRecord> current;
  std::vector<PairRecord> previous;
  std::vector<PendingEvent> events;
  std::vector<PairRecord> exitScratch;

  // Query scratch, reused.
  btSphereShape querySphere{1.f};
  // The probe of OverlapSphere. It shares querySphere with the sweeps, and each query sets the
  // radius before it uses the sphere.
  btCollisionObject queryObject;

  std::uint32_t nextColliderId = 1;
  long long steps = 0;
  // The step length the damping of the bodies was computed for.
  float lastDt = 0;
  int busy = 0;  // delivering callbacks or flushing: removals wait, adds wait
  // Set when the layer matrix changes. The next SyncBeforeStep then refreshes the filter of every
  // built actor, not just of those whose layer changed.
  bool filtersDirty = false;
  // Marks that Settle is walking the removal list, so a nested call returns instead of clearing
  // the list underneath it.
  bool settling = false;

  // --- lifecycle requests from components ---
  void BodyEnabled(RigidBody& body);
  void BodyDisabled(RigidBody& body);
  void ColliderEnabled(Collider& collider);
  void ColliderDisabled(Collider& collider);
  void JointEnabled(Joint& joint);
  void JointDisabled(Joint& joint);
  void ShapeChanged(Collider& collider);

  // --- structure ---
  void Settle();
  void FlushAdds();
  void AddBody(RigidBody& body);
  void AttachCollider(Collider& collider);
  void DetachCollider(Collider& collider, bool sendExits);
  void Reattach(Collider& collider);
  void RemoveBody(RigidBody& body);
  void Rebuild(PhysicsActor& actor);
  void RefreshBody(PhysicsActor& actor) {
    // The old shapes stay alive until the body no longer uses them.
    std::vector<std::unique_ptr<ColliderShape>> old;
    // Moving the shapes out leaves each collider without one, which makes Rebuild create them anew
    // at the present scale.
    for (Collider* c : actor.children) old.push_back(std::move(c->shape));
    Rebuild(actor);
  }
  void BuildShape(Collider& collider);
  PhysicsActor& NewActor(ActorKind kind);
  void DeleteActor(PhysicsActor& actor);
  void AddToWorld(PhysicsActor& actor);
  void RemoveFromWorld(PhysicsActor& actor);
  void ApplyBodySettings(PhysicsActor& actor);
  void SetIgnored(RigidBody& a, RigidBody& b, bool ignore) {
    // Nothing is lost when a body has no Bullet object yet: the pair is kept in the components'
    // ignored lists, and Rebuild applies it.
    if (!a.actor || !b.actor || !a.actor->object || !b.actor->object) return;
    btRigidBody& x = *a.actor->object;
    btRigidBody& y = *b.actor->object;
    x.setIgnoreCollisionCheck(&y, ignore);
    y.setIgnoreCollisionCheck(&x, ignore);
    // Drop the pair's cached contact so it neither lingers nor waits for the bodies to move.
    for (btRigidBody* o : {&x, &y})
      if (o->getBroadphaseHandle())
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
            o->getBroadphaseHandle(), &dispatcher);
  }
  // Bullet files a body as moving or not when it is added: switching kinematic re-adds it.
  void SwitchMode(PhysicsActor& actor) {
    // A body outside the world just takes the new settings; it is not added as a side effect.
    const bool wasIn = actor.inWorld;
    RemoveFromWorld(actor);
    ApplyBodySettings(actor);
    if (wasIn) AddToWorld(actor);
  }
  RigidBody* FindOwner(const Collider& collider) const;
  btTransform LocalFrame(const Collider& collider, const SceneObject& frameObject) const;
  btTransform ObjectPose(const SceneObject& object) const;
  void RefreshFilter(PhysicsActor& actor);
  int LayerOf(const PhysicsActor& actor) const;

  // --- joints ---
  bool TryCreateJoint(Joint& joint);
  void DestroyJoint(PhysicsJointRecord& record, bool retry);

  // --- stepping ---
  void Step(float dt);
  void SyncBeforeStep();
  void WriteBack();
  void CollectContacts();
  void DiffAndDeliver();
  void SendExitsFor(const Collider& collider, bool deliver = true);
  void Deliver(const PairRecord& record, int phase);
  void DeliverContact(const PairRecord& record, ContactPhase phase, bool sideA);
  void DeliverTrigger(const PairRecord& record, TriggerPhase phase, bool sideA);
  void Unannounce(std::uint64_t key);

  // --- queries ---
  // Queries see what was added since the last step, unless asked from inside a report.
  void QueryReady() {
    if (!Busy()) FlushAdds();
  }
  bool ValidRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                btVector3& from, btVector3& to, float& length);

  static std::uint64_t PairKey(const Collider& a, const Collider& b) {
    // The lower id goes into the upper 32 bits, so either argument order gives the same key. Ids 3
    // and 7 give (3 << 32) | 7 = 12884901895.
    std::uint64_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (lo << 32) | hi;
  }
  bool Busy() const { return busy > 0; }
  // A layer outside 0 to 31 gets an empty row and so collides with nothing.
  LayerMask Row(int layer) const { return layer >= 0 && layer < 32 ? matrix[layer] : 0; }
};

// ================================================================================================
// Construction
// ================================================================================================
PhysicsWorld::Impl::Impl(Scene& scene, const PhysicsSettings& settings)
    : scene(scene), log(scene.GetLog()), settings(settings) {
  // Until SetLayerCollision says otherwise, every layer collides with every other.
  matrix.fill(kAllLayers);
  world.setGravity(ToBt(settings.Gravity));
  world.getSolverInfo().m_numIterations = std::max(1, settings.SolverIterations);
  // Same insertion order + sorted pairs = the same run every time.
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  // Static colliders only move when code moves them; we refresh those boxes ourselves.
  world.setForceUpdateAllAabbs(false);
  // Stateless policy functions: materials combine the way the game's tuning expects.
  gCalculateCombinedFrictionCallback = &CombineFriction;
  // These two are Bullet globals, so every Bullet world in the process goes through them. Untagged
  // bodies, such as the copies in PhysicsBaseline, fall back to the product.
  gCalculateCombinedRestitutionCallback = &CombineRestitution;
  queryObject.setCollisionShape(&querySphere);
  // Bodies built before the first step take their damping from this length. Step corrects it if it
  // is given another one.
  lastDt = scene.GetTime().FixedDeltaTime();
  // The reserves avoid allocations while a scene stays small. They are not limits.
  actors.reserve(64);
  bodyOrder.reserve(64);
  colliders.reserve(64);
  current.reserve(64);
  previous.reserve(64);
  events.reserve(128);
  exitScratch.reserve(16);
  removals.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world must not outlive what it points at, nor touch it when it goes.
  for (auto& record : jointRecords) {
    // Constraints leave before the bodies they refer to. Clearing joint->record keeps a joint
    // component that outlives this world from reaching a freed record.
    world.removeConstraint(record->constraint.get());
    record->joint->record = nullptr;
  }
  jointRecords.clear();
  for (auto& actor : actors) {
    if (actor->inWorld) world.removeRigidBody(actor->object.get());
    actor->inWorld = false;
    // Components may outlive the world, and their calls test the actor pointer, so it is cleared
    // on the body, on the single collider and on the body's children.
    if (actor->body) actor->body->actor = nullptr;
    if (actor->collider) actor->collider->actor = nullptr;
    for (Collider* c : actor->children)
      if (c) c->actor = nullptr;
  }
  actors.clear();
}

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : scene(scene), impl(std::make_unique<Impl>(scene, settings)) {
  // This runs before the new module is registered, so a module found here is an earlier one. The
  // constructor logs that and carries on.
  if (scene.GetModule<PhysicsWorld>())
    scene.GetLog().Error(
        "Physics: a second PhysicsWorld was added to the scene; bodies made before it stay in the "
        "first");
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  // The world is made on demand, so the first body, collider or joint that is enabled brings it
  // into the scene.
  if (PhysicsWorld* world = scene.GetModule<PhysicsWorld>()) return *world;
  return scene.AddModule<PhysicsWorld>(scene);
}

void PhysicsWorld::OnPhysicsWorldStep(float seconds) {
  // Written as !(seconds > 0) so that NaN is refused too. A paused frame of zero seconds does
  // nothing.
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
  // Going through ApplyBodySettings keeps bodies without gravity at zero. It also puts a sleeping
  // dynamic body back into an active state, so it feels the new pull.
  for (PhysicsActor* a : impl->bodyOrder) impl->ApplyBodySettings(*a);
}

int PhysicsWorld::SolverIterations() const { return impl->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int iterations) {
  impl->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

bool PhysicsWorld::SetLayerCollision(std::string_view layerA, std::string_view layerB,
                                     bool collide) {
  const LayerTable& table = scene.Layers();
  int a = table.NameToLayer(layerA);
  int b = table.NameToLayer(layerB);
  // The first unknown name is logged and the matrix stays unchanged.
  for (auto [name, layer] : {std::pair{layerA, a}, std::pair{layerB, b}}) {
    if (layer >= 0) continue;
    impl->log.Error(Concat("Physics: unknown layer \"", name, "\" in the collision matrix"));
    return false;
  }
  return SetLayerCollision(a, b, collide);
}

bool PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= LayerTable::kCount || b < 0 || b >= LayerTable::kCount) {
    // Names the first of the two that is out of range: for a = 3 and b = 40 the message says 40.
    impl->log.Error(Concat("Physics: layer ", a < 0 || a >= LayerTable::kCount ? a : b,
                           " is outside the collision matrix"));
    return false;
  }
  // Both halves are written because a filter reads just the row of one layer. Actors already in
  // the world keep their old filter until the next sync sees filtersDirty.
  auto set = [&](int row, int column) {
    if (collide)
      impl->matrix[row] |= LayerBit(column);
    else
      impl->matrix[row] &= ~LayerBit(column);
  };
  set(a, b);
  set(b, a);
  impl->filtersDirty = true;
  return true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return (impl->Row(a) & LayerBit(b)) != 0; }
LayerMask PhysicsWorld::CollisionMask(int layer) const { return impl->Row(layer); }

std::size_t PhysicsWorld::BodyCount() const { return impl->bodyOrder.size(); }
std::size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }
std::size_t PhysicsWorld::JointCount() const { return impl->jointRecords.size(); }
long long PhysicsWorld::StepCount() const { return impl->steps; }

void PhysicsWorld::SyncTransforms() {
  // While reports are delivered or a flush runs this does nothing, since a sync would change the
  // structure those are walking through.
  if (impl->Busy()) return;
  impl->SyncBeforeStep();
}

void PhysicsWorld::RefreshHierarchy(SceneObject& object) {
  Transform& root = object.GetTransform();
  for (std::size_t i = 0; i < impl->colliders.size(); ++i) {
    Collider* c = impl->colliders[i];
    Transform& t = c->GetTransform();
    if (&t != &root && !t.IsChildOf(root)) continue;
    // Comparing lastParent notices a new direct parent, but not a move higher up, where the direct
    // parent stays the same. The mark covers that case.
    c->rehome = true;  // the next sync re-homes it
  }
  // A negative depth means unknown; SyncBeforeStep recounts the ancestors and sorts the list
  // again.
  for (PhysicsActor* a : impl->bodyOrder) a->depth = -1;  // re-sorted at the next sync
  if (!impl->Busy()) impl->SyncBeforeStep();  // inside a report: before the next step
}

SceneObject& ContactEvent::OtherObject() const { return Other->Object(); }
SceneObject& TriggerEvent::OtherObject() const { return Other->Object(); }

// ================================================================================================
// Lifecycle requests
// ================================================================================================
void PhysicsWorld::Impl::BodyEnabled(RigidBody& body) {
  // Enabling just queues the body. It gets its actor in FlushAdds, so settings made in the same
  // frame are in place when it is built. The test keeps it from being queued twice.
  if (body.actor || body.pendingAdd) return;
  body.pendingAdd = true;
  pendingBodies.push_back(&body);
}

void PhysicsWorld::Impl::BodyDisabled(RigidBody& body) {
  // A body still waiting has no actor and no contacts, so leaving the queue is enough.
  if (body.pendingAdd) {
    body.pendingAdd = false;
    std::erase(pendingBodies, &body);
    return;
  }
  if (!body.actor) return;
  // During scene teardown the removal cannot wait, because the component is about to go.
  // RemoveBody then sends no exits and queues nothing again.
  if (scene.IsTearingDown()) {
    RemoveBody(body);
    return;
  }
  if (Busy()) {
    // The actor stays until the outermost callback ends, since events still to be delivered point
    // at it. Settle then removes the body, unless it was switched on again.
    removals.push_back({nullptr, &body, false});
    return;
  }
  RemoveBody(body);
  Settle();
}

void PhysicsWorld::Impl::ColliderEnabled(Collider& collider) {
  // The queued Removal stays in the list. Settle passes over a plain one because the collider is
  // active again.
  if (collider.leaving) {  // switched off and on again within one callback: it never left
    collider.leaving = false;
    return;
  }
  if (collider.actor || collider.pendingAdd) return;
  collider.pendingAdd = true;
  pendingColliders.push_back(&collider);
}

void PhysicsWorld::Impl::ColliderDisabled(Collider& collider) {
  if (collider.pendingAdd) {
    collider.pendingAdd = false;
    std::erase(pendingColliders, &collider);
    return;
  }
  if (!collider.actor) return;
  if (scene.IsTearingDown()) {
    // In teardown the pairs are forgotten without exits, so no handler runs on an object that is
    // half gone.
    DetachCollider(collider, false);
    return;
  }
  if (Busy()) {
    // A collider already marked as leaving has its entry in the list. The mark also makes
    // DiffAndDeliver skip its remaining events of this step.
    if (!collider.leaving) removals.push_back({&collider, nullptr, false});
    collider.leaving = true;
    return;
  }
  DetachCollider(collider, true);
  Settle();
}

void PhysicsWorld::Impl::JointEnabled(Joint& joint) {
  // A joint can wait in the queue for many steps, as long as one of its bodies is absent.
  if (joint.record || joint.pending) return;
  joint.pending = true;
  pendingJoints.push_back(&joint);
}

void PhysicsWorld::Impl::JointDisabled(Joint& joint) {
  if (joint.pending) {
    joint.pending = false;
    std::erase(pendingJoints, &joint);
  }
  // Unlike bodies and colliders, a joint goes at once even inside a callback: contact records hold
  // no pointer to it. No retry, since it was switched off.
  if (joint.record) DestroyJoint(*joint.record, false);
}

void PhysicsWorld::Impl::ShapeChanged(Collider& collider) {
  // Holds the old shape until the end of the function, past the point where Bullet is given the
  // new one. The collider must be in the world, because its actor is used without a test.
  std::unique_ptr<ColliderShape> old = std::move(collider.shape);
  BuildShape(collider);
  PhysicsActor& a = *collider.actor;
  if (a.kind == ActorKind::Body) {
    // For a body the shape also decides mass distribution, centre and compound, so all of that is
    // made again.
    Rebuild(a);
    return;
  }
  // The old shape stays alive until the object no longer uses it.
  const bool wasIn = a.inWorld;
  // Taking the object out drops the contact pairs cached for the old shape, and adding it again
  // gives it a new bounding box.
  RemoveFromWorld(a);
  a.object->setCollisionShape(collider.shape->shape.get());
  if (a.owner) {
    // Just the offset is stored for a riding trigger; SyncBeforeStep places it from its body's
    // pose.
    a.fromOwner = LocalFrame(collider, a.owner->body->Object());
  } else {
    a.toBullet = LocalFrame(collider, collider.Object());
    a.object->setWorldTransform(ObjectPose(collider.Object()) * a.toBullet);
    a.object->setInterpolationWorldTransform(a.object->getWorldTransform());
  }
  if (wasIn) AddToWorld(a);
}

// Removals asked for while callbacks ran, then adds; repeated until nothing is left.
void PhysicsWorld::Impl::Settle() {
  // Runs at the outermost level alone: inner calls return, and the caller that brings busy back to
  // zero does the work.
  if (Busy() || settling) return;
  settling = true;
  for (std::size_t i = 0; i < removals.size(); ++i) {
    // A copy, and a loop by index, because the exits sent below can lead handlers to append to the
    // list and move its storage.
    Removal r = removals[i];
    if (r.collider) {
      Collider& c = *r.collider;
      c.leaving = false;
      // The collider may have left another way meanwhile, for instance when its body was removed.
      if (!c.actor) continue;
      if (!r.reattach && c.IsActiveAndEnabled()) continue;  // switched back on meanwhile
      DetachCollider(c, true);
      // True after a reattach, where the collider stays enabled. Queued again, it finds its new
      // body or kind in AttachCollider.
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

void PhysicsWorld::Impl::Reattach(Collider& collider) {
  if (!collider.actor) return;
  if (Busy()) {
    // The entry is marked as a reattach so that Settle does not skip it for being active.
    if (!collider.leaving) removals.push_back({&collider, nullptr, true});
    collider.leaving = true;
    return;
  }
  // Leaving and entering again runs the choice between body part, static object and trigger
  // afresh, and the exits for the old arrangement go out first.
  DetachCollider(collider, true);
  if (collider.IsActiveAndEnabled() && !collider.pendingAdd) {
    collider.pendingAdd = true;
    pendingColliders.push_back(&collider);
  }
  Settle();
}

// ================================================================================================
// Structure: actors, shapes, bodies
// ================================================================================================
void PhysicsWorld::Impl::FlushAdds() {
  if (Busy()) return;
  // Handlers may ask for more objects with each round. The limit keeps two that re-create each
  // other from looping without end; what is left waits for the next flush.
  for (int round = 0; round < 8; ++round) {
    if (pendingBodies.empty() && pendingColliders.empty() && pendingJoints.empty()) return;
    ++busy;  // re-homing sends exits: what their handlers ask for waits for the next round
    // Bodies go first because FindOwner accepts just those that have an actor. The index loop also
    // takes in entries that exit handlers append meanwhile.
    for (std::size_t i = 0; i < pendingBodies.size(); ++i) AddBody(*pendingBodies[i]);
    pendingBodies.clear();
    for (std::size_t i = 0; i < pendingColliders.size(); ++i) AttachCollider(*pendingColliders[i]);
    pendingColliders.clear();
    // AttachCollider merely marks a body as dirty, so one that gained five colliders in this round
    // is built once here, not five times.
    for (PhysicsActor* body : dirtyBodies) {
      body->dirty = false;
      Rebuild(*body);
    }
    dirtyBodies.clear();
    std::size_t kept = 0;
    // Joints come last: TryCreateJoint needs both bodies built and in the world. Those that must
    // wait are packed to the front and the rest is cut off, so their order is kept.
    for (std::size_t i = 0; i < pendingJoints.size(); ++i) {
      Joint* j = pendingJoints[i];
      if (TryCreateJoint(*j))
        j->pending = false;
      else
        pendingJoints[kept++] = j;
    }
    pendingJoints.resize(kept);
    --busy;
    // With busy back down, removals that handlers asked for are carried out now. They may queue
    // new adds, which the next round picks up.
    Settle();
    // Joints that wait for an absent body stay pending without another round.
    if (pendingBodies.empty() && pendingColliders.empty()) return;
  }
}

PhysicsActor& PhysicsWorld::Impl::NewActor(ActorKind kind) {
  auto actor = std::make_unique<PhysicsActor>();
  actor->kind = kind;
  actor->index = actors.size();
  actors.push_back(std::move(actor));
  return *actors.back();
}

void PhysicsWorld::Impl::DeleteActor(PhysicsActor& actor) {
  RemoveFromWorld(actor);
  std::size_t index = actor.index;
  // The last actor takes the freed slot and its index is corrected, so removal needs no shifting.
  // Deleting slot 1 of 5 moves the actor in slot 4 to slot 1. The order of actors changes by this.
  if (index != actors.size() - 1) {
    std::swap(actors[index], actors.back());
    actors[index]->index = index;
  }
  actors.pop_back();
}

int PhysicsWorld::Impl::LayerOf(const PhysicsActor& actor) const {
  // A body is filtered by the layer of its own object, even if child colliders are on others.
  // CollectContacts tests the layers of the colliders themselves.
  if (actor.kind == ActorKind::Body) return actor.body->Object().Layer();
  return actor.collider->Object().Layer();
}

void PhysicsWorld::Impl::AddToWorld(PhysicsActor& actor) {
  if (actor.inWorld) return;
  actor.layer = LayerOf(actor);
  // The group is the single bit of the actor's layer and the mask its matrix row, as Bullet wants
  // both for its pair filter.
  const int group = static_cast<int>(LayerBit(actor.layer));
  const int mask = static_cast<int>(Row(actor.layer));
  world.addRigidBody(actor.object.get(), group, mask);
  actor.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysicsActor& actor) {
  if (!actor.inWorld) return;
  world.removeRigidBody(actor.object.get());
  actor.inWorld = false;
}

void PhysicsWorld::Impl::RefreshFilter(PhysicsActor& actor) {
  actor.layer = LayerOf(actor);
  if (!actor.inWorld) return;
  btBroadphaseProxy* handle = actor.object->getBroadphaseHandle();
  if (!handle) return;
  handle->m_collisionFilterGroup = static_cast<int>(LayerBit(actor.layer));
  handle->m_collisionFilterMask = static_cast<int>(Row(actor.layer));
  // The filter is read when pairs are formed, so changing the fields is not enough. Refreshing the
  // proxy drops the old pairs and lets new ones form under the new filter.
  world.refreshBroadphaseProxy(actor.object.get());
}

btTransform PhysicsWorld::Impl::ObjectPose(const SceneObject& object) const {
  // Scale is left out here, since a Bullet transform holds just rotation and position. BuildShape
  // and LocalFrame work it in.
  const Transform& t = object.GetTransform();
  return Pose(t.Position(), t.Rotation());
}

// The collider's shape frame in the unscaled frame of `frameObject`.
btTransform PhysicsWorld::Impl::LocalFrame(const Collider& collider,
                                           const SceneObject& frameObject) const {
  const Transform& tc = collider.GetTransform();
  const Transform& tf = frameObject.GetTransform();
  const glm::quat inverse = glm::inverse(tf.Rotation());
  // TransformPoint applies the scale, so the frame comes out in world-sized units. With the object
  // at x = 10, scale 2 and centre (0,1,0), the world centre is (10,2,0) and the local one (0,2,0).
  const glm::vec3 center = tc.TransformPoint(collider.center);
  return Pose(inverse * (center - tf.Position()), glm::normalize(inverse * tc.Rotation()));
}

RigidBody* PhysicsWorld::Impl::FindOwner(const Collider& collider) const {
  // Starts at the collider's own object and climbs. A body that is disabled or has no actor yet is
  // passed over, and the next one above can take the collider.
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->Object().Components()) {
      auto* body = dynamic_cast<RigidBody*>(component.get());
      if (body && body->IsActiveAndEnabled() && body->actor) return body;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::BuildShape(Collider& collider) {
  auto result = std::make_unique<ColliderShape>();
  // A mirrored object has negative scale; its absolute value gives valid sizes.
  const glm::vec3 s = glm::abs(collider.GetTransform().LossyScale());
  constexpr float kTiny = 1e-4f;
  constexpr float kPi = 3.14159265f;
  if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
    // Bullet takes half sizes. Size 1 with scale (2,1,-3) gives (1, 0.5, 1.5), and the volume 8 *
    // 0.75 = 6 equals 2 * 1 * 3. The lower bound keeps a flat box from having zero thickness.
    glm::vec3 half = glm::max(box->Size() * s * 0.5f, glm::vec3(kTiny));
    result->shape = std::make_unique<btBoxShape>(ToBt(half));
    result->volume = 8.f * half.x * half.y * half.z;
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    // A sphere cannot be stretched, so the largest scale of the three axes sets the radius.
    float r = std::max(sphere->Radius() * std::max({s.x, s.y, s.z}), kTiny);
    result->shape = std::make_unique<btSphereShape>(r);
    result->volume = 4.f / 3.f * kPi * r * r * r;
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
    const int axis = static_cast<int>(capsule->Direction());
    // The larger of the two scales across the capsule's axis sets its radius; the scale along the
    // axis sets its length.
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != axis) across = std::max(across, s[i]);
    float r = std::max(capsule->Radius() * across, kTiny);
    // Bullet wants the length between the cap centres, while Height includes the caps. Height 2
    // with radius 0.5 leaves 1; height 0.8 would leave -0.2, is held at 0 and becomes a sphere.
    float cylinder = std::max(capsule->Height() * s[axis] - 2.f * r, 0.f);
    if (axis == 0)
      result->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
      result->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
      result->shape = std::make_unique<btCapsuleShape>(r, cylinder);
    result->volume = kPi * r * r * (cylinder + 4.f / 3.f * r);
  } else if (auto* convex = dynamic_cast<ConvexCollider*>(&collider)) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off recomputing the bounds for each point; recalcLocalAabb does it once after
    // the last. The points are scaled here, so the shape itself stays unscaled.
    for (const glm::vec3& p : convex->Points()) hull->addPoint(ToBt(p * s), false);
    // A single point at the origin keeps the shape valid for Bullet until points are set.
    if (convex->Points().empty()) {
      log.Warning(Concat("Physics: ConvexCollider on '", collider.Name(), "' has no points"));
      hull->addPoint(btVector3(0, 0, 0), false);
    }
    hull->recalcLocalAabb();
    // Bullet grows a hull by its margin; keep that skin thin so the hull looks like its points.
    hull->setMargin(0.005f);
    // The volume of the bounding box stands in for that of the hull. It is used as a weight when a
    // body has several colliders, so a rough value will do.
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    result->volume = std::max(e.x() * e.y() * e.z(), 0.f);
    result->shape = std::move(hull);
  } else {
    log.Error(Concat("Physics: unknown collider kind on '", collider.Name(), "'"));
    // A tiny sphere lets the callers go on without testing for a missing shape.
    result->shape = std::make_unique<btSphereShape>(kTiny);
  }
  // This frees the shape held before, so a caller whose Bullet object still uses that one moves it
  // out first.
  collider.shape = std::move(result);
}

void PhysicsWorld::Impl::AddBody(RigidBody& body) {
  body.pendingAdd = false;
  // The body may have been switched off while it waited, or built by an earlier flush.
  if (!body.IsActiveAndEnabled() || body.actor) return;
  PhysicsActor& actor = NewActor(ActorKind::Body);
  actor.body = &body;
  actor.poseObject = &body.Object();
  body.actor = &actor;
  // Claim the colliders below, up to the next enabled body.
  auto claim = [&](auto& self, SceneObject& object, bool top) -> void {
    // Walks down the hierarchy. An inactive object ends its branch, and so does another enabled
    // body, whose colliders belong to it; top exempts the body's own object from that test.
    if (!object.ActiveInHierarchy()) return;
    if (!top) {
      for (const auto& component : object.Components()) {
        auto* other = dynamic_cast<RigidBody*>(component.get());
        if (other && other->IsActiveAndEnabled()) return;
      }
    }
    // By index, because the exits that a detach sends can lead handlers to add components to this
    // object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
      auto* c = dynamic_cast<Collider*>(object.Components()[i].get());
      if (!c || !c->IsActiveAndEnabled()) continue;
      // A collider that was static until now, or part of a body further up, leaves its old actor
      // first. Queued again, it finds this body in AttachCollider.
      if (c->actor) DetachCollider(*c, true);
      if (!c->pendingAdd) {
        c->pendingAdd = true;
        pendingColliders.push_back(c);
      }
    }
    for (Transform* child : object.GetTransform().Children()) self(self, child->Object(), false);
  };
  claim(claim, body.Object(), true);
  // Marked even when no collider was found, since the flush must still build a Bullet object for a
  // body without shapes.
  actor.dirty = true;
  dirtyBodies.push_back(&actor);
  // Parents write their pose back before their children.
  actor.depth = 0;
  for (Transform* t = body.GetTransform().Parent(); t; t = t->Parent()) ++actor.depth;
  // upper_bound places the body after others of the same depth, so equal depths keep the order in
  // which they were added.
  auto at = std::upper_bound(bodyOrder.begin(), bodyOrder.end(), actor.depth,
                             [](int d, const PhysicsActor* a) { return d < a->depth; });
  bodyOrder.insert(at, &actor);
}

void PhysicsWorld::Impl::AttachCollider(Collider& collider) {
  collider.pendingAdd = false;
  if (!collider.IsActiveAndEnabled() || collider.actor) return;
  // A collider that was detached keeps its shape. If its settings changed outside the world,
  // Collider::ShapeChanged dropped the shape and it is built here.
  if (!collider.shape) BuildShape(collider);
  // The id is given once and kept when the collider leaves and returns, which keeps pair keys and
  // report order steady.
  if (collider.id == 0) collider.id = nextColliderId++;
  collider.lastParent = collider.GetTransform().Parent();
  colliders.push_back(&collider);
  RigidBody* body = FindOwner(collider);
  // A solid collider just joins its body's list; the flush rebuilds the body afterwards, and this
  // function makes no Bullet object for it.
  if (body && !collider.trigger) {
    PhysicsActor& actor = *body->actor;
    actor.children.push_back(&collider);
    collider.actor = &actor;
    if (!actor.dirty) {
      actor.dirty = true;
      dirtyBodies.push_back(&actor);
    }
    return;
  }
  // A trigger gets its own object even on a body, because Bullet's no-contact-response flag holds
  // for a whole object, not for one child of a compound.
  PhysicsActor& actor = NewActor(collider.trigger ? ActorKind::Trigger : ActorKind::Static);
  actor.collider = &collider;
  actor.poseObject = &collider.Object();
  actor.material = collider.material;
  collider.actor = &actor;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  btTransform pose;
  // The rider is kinematic because code places it anew before each step. Its offset is stored
  // relative to the body's object, not to the centre of mass, which can shift.
  if (body) {  // a trigger riding on a body
    actor.owner = body->actor;
    actor.fromOwner = LocalFrame(collider, body->Object());
    body->actor->triggers.push_back(&actor);
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    pose = ObjectPose(body->Object()) * actor.fromOwner;
  } else {
    actor.toBullet = LocalFrame(collider, collider.Object());
    pose = ObjectPose(collider.Object()) * actor.toBullet;
  }
  if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Mass 0 makes the object immovable for the solver, and without a motion state the poses are set
  // and read directly.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, collider.shape->shape.get());
  info.m_startWorldTransform = pose;
  info.m_friction = collider.material.Friction;
  info.m_restitution = collider.material.Bounciness;
  actor.object = std::make_unique<btRigidBody>(info);
  actor.object->setUserPointer(&actor);
  actor.object->setUserIndex(kActorTag);
  actor.object->setCollisionFlags(flags);
  if (body) {
    // The rider must not fall asleep, so that overlaps with resting objects go on being tested.
    actor.object->forceActivationState(DISABLE_DEACTIVATION);
    // A body added in the same flush has no Bullet object yet; Rebuild sets this pair of ignores
    // once it has made one.
    if (body->actor->object) {
      actor.object->setIgnoreCollisionCheck(body->actor->object.get(), true);
      body->actor->object->setIgnoreCollisionCheck(actor.object.get(), true);
    }
  }
  const Transform& t = actor.poseObject->GetTransform();
  // Taken from the Transform now, so the first sync does not mistake the starting pose for a move
  // by code.
  actor.lastPosition = t.Position();
  actor.lastRotation = t.Rotation();
  actor.colliderLayers = LayerBit(collider.Object().Layer());
  AddToWorld(actor);
}

void PhysicsWorld::Impl::DetachCollider(Collider& collider, bool sendExits) {
  if (!collider.actor) return;
  // Exits go first, while the actor pointers in the pair records still lead to living actors.
  SendExitsFor(collider, sendExits);
  PhysicsActor& actor = *collider.actor;
  std::erase(colliders, &collider);
  collider.actor = nullptr;
  collider.childIndex = -1;
  if (actor.kind == ActorKind::Body) {
    std::erase(actor.children, &collider);
    Rebuild(actor);  // at once: the collider's shape may go before the next step
    return;
  }
  if (actor.owner) {
    // The body's ignore list holds a raw pointer to the trigger's object, which DeleteActor is
    // about to free.
    if (actor.owner->object)
      actor.owner->object->setIgnoreCollisionCheck(actor.object.get(), false);
    std::erase(actor.owner->triggers, &actor);
  }
  DeleteActor(actor);
}

void PhysicsWorld::Impl::RemoveBody(RigidBody& body) {
  PhysicsActor& actor = *body.actor;
  const bool quiet = scene.IsTearingDown();
  // Exits for the body's solid colliders and its triggers go out before anything is taken apart,
  // so handlers can still read both sides.
  for (std::size_t i = 0; i < actor.children.size(); ++i) SendExitsFor(*actor.children[i], !quiet);
  for (std::size_t i = 0; i < actor.triggers.size(); ++i)
    SendExitsFor(*actor.triggers[i]->collider, !quiet);
  while (!actor.joints.empty()) DestroyJoint(*actor.joints.back(), !quiet);
  RemoveFromWorld(actor);
  // Cuts a collider loose from the actor and queues it if it is still enabled. It keeps its shape
  // and its id for when it returns.
  auto release = [&](Collider& c) {
    std::erase(colliders, &c);
    c.actor = nullptr;
    c.childIndex = -1;
    // Colliders still switched on become static or join the next body above.
    if (!quiet && c.IsActiveAndEnabled() && !c.pendingAdd) {
      c.pendingAdd = true;
      pendingColliders.push_back(&c);
    }
  };
  // Riders go before their owner, since their actors point at it. The list is cleared afterwards,
  // as it now holds dead pointers.
  for (PhysicsActor* trigger : actor.triggers) {
    Collider& c = *trigger->collider;
    release(c);
    DeleteActor(*trigger);
  }
  actor.triggers.clear();
  for (Collider* c : actor.children) release(*c);
  actor.children.clear();
  std::erase(bodyOrder, &actor);
  // A dirty body is also in dirtyBodies, and the flush would otherwise rebuild a deleted actor.
  if (actor.dirty) std::erase(dirtyBodies, &actor);
  // Cleared before the actor is freed, so the component falls back to its pending values and its
  // Transform.
  body.actor = nullptr;
  DeleteActor(actor);
}

// Shape, mass and pose of a body from its current colliders and settings.
void PhysicsWorld::Impl::Rebuild(PhysicsActor& actor) {
  RigidBody& body = *actor.body;
  // Kept for the comparison at the end. If the frame moved, the joints are destroyed with retry,
  // and TryCreateJoint makes them again from their stored frames.
  const btTransform oldToBullet = actor.toBullet;
  // Out of the world while shape, mass and flags change; AddToWorld at the end lets Bullet file
  // the body afresh.
  RemoveFromWorld(actor);
  SceneObject& object = body.Object();
  for (std::size_t i = 0; i < actor.children.size(); ++i) {
    Collider& c = *actor.children[i];
    // The index matches the order in which the compound gets its children below, which is what
    // ColliderAt relies on.
    c.childIndex = static_cast<int>(i);
    if (!c.shape) BuildShape(c);
  }
  btCollisionShape* shape = nullptr;
  // The Bullet object may still point at the old compound, so it is kept until the new shape has
  // been set.
  std::unique_ptr<btCompoundShape> oldCompound = std::move(actor.compound);
  // A body without colliders still needs a shape in Bullet. The empty compound touches nothing, so
  // the body can fall and carry joints.
  if (actor.children.empty()) {
    if (!actor.emptyShape) actor.emptyShape = std::make_unique<btCompoundShape>(false, 0);
    shape = actor.emptyShape.get();
    actor.usesCompound = true;
    actor.toBullet = btTransform::getIdentity();
  } else if (actor.children.size() == 1) {
    // One convex shape as the body itself: swept collision works only on convex bodies.
    Collider& c = *actor.children[0];
    shape = c.shape->shape.get();
    actor.usesCompound = false;
    // The Bullet frame becomes the collider's own, including its rotation, because a single shape
    // cannot be offset inside the object.
    actor.toBullet = LocalFrame(c, object);
  } else {
    const std::size_t n = actor.children.size();
    glm::vec3 weighted(0.f);
    float total = 0;
    for (Collider* c : actor.children) {
      btTransform local = LocalFrame(*c, object);
      // The centre of mass is the mean of the collider centres weighted by volume. Volume 1 at x =
      // 0 and volume 3 at x = 4 give 12 / 4 = 3.
      weighted += ToGlm(local.getOrigin()) * c->shape->volume;
      total += c->shape->volume;
    }
    glm::vec3 com = weighted / std::max(total, 1e-9f);
    // When the volumes are too small to divide by, the plain mean of the centres is used.
    if (total <= 1e-9f) {
      com = glm::vec3(0.f);
      for (Collider* c : actor.children) com += ToGlm(LocalFrame(*c, object).getOrigin());
      com /= static_cast<float>(n);
    }
    // The first argument turns on Bullet's bounding tree for the children, which is done from five
    // colliders up.
    actor.compound = std::make_unique<btCompoundShape>(n > 4, static_cast<int>(n));
    // Bullet puts the centre of mass at the object's origin, so the children move by -com. In the
    // example above they end up at x = -3 and x = 1, and toBullet adds the 3 back.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (Collider* c : actor.children)
      actor.compound->addChildShape(shift * LocalFrame(*c, object), c->shape->shape.get());
    shape = actor.compound.get();
    actor.usesCompound = true;
    actor.toBullet = btTransform(btQuaternion::getIdentity(), ToBt(com));
  }
  actor.material = actor.children.empty() ? PhysicsMaterial{} : actor.children[0]->material;
  const btTransform pose = ObjectPose(object) * actor.toBullet;
  // The object is made once and reused by later rebuilds, so its velocities and the constraints
  // that refer to it carry over. Just the shape and pose are replaced.
  if (!actor.object) {
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, shape);
    info.m_startWorldTransform = pose;
    actor.object = std::make_unique<btRigidBody>(info);
    actor.object->setUserPointer(&actor);
    actor.object->setUserIndex(kActorTag);
  } else {
    actor.object->setCollisionShape(shape);
    actor.object->setWorldTransform(pose);
  }
  // Bullet derives a kinematic body's velocity from the difference between the two transforms;
  // equal ones mean standing still.
  actor.object->setInterpolationWorldTransform(pose);
  oldCompound.reset();
  for (PhysicsActor* trigger : actor.triggers) {  // a body never touches its own triggers
    trigger->object->setIgnoreCollisionCheck(actor.object.get(), true);
    actor.object->setIgnoreCollisionCheck(trigger->object.get(), true);
  }
  // Ignored bodies that no longer exist are dropped here, which also lets the loop below use the
  // references without a test.
  std::erase_if(body.ignored, [](const Ref<RigidBody>& r) { return !r; });
  for (const Ref<RigidBody>& other : body.ignored) {
    // A partner without a Bullet object is skipped; it sets the pair up in its own Rebuild.
    if (!other->actor || !other->actor->object) continue;
    actor.object->setIgnoreCollisionCheck(other->actor->object.get(), true);
    other->actor->object->setIgnoreCollisionCheck(actor.object.get(), true);
  }
  const Transform& t = object.GetTransform();
  actor.lastPosition = t.Position();
  actor.lastRotation = t.Rotation();
  actor.colliderLayers = 0;
  for (Collider* c : actor.children) actor.colliderLayers |= LayerBit(c->Object().Layer());
  ApplyBodySettings(actor);
  // Velocities set before the body had a Bullet object are applied on the first build. A kinematic
  // body takes none, and the values are cleared either way so a later rebuild cannot apply them
  // again.
  if (actor.fresh) {
    actor.fresh = false;
    if (!body.kinematic) {
      actor.object->setLinearVelocity(ToBt(body.pendingVelocity));
      actor.object->setAngularVelocity(ToBt(body.pendingAngularVelocity));
    }
    body.pendingVelocity = glm::vec3(0.f);
    body.pendingAngularVelocity = glm::vec3(0.f);
  }
  AddToWorld(actor);
  // Joint frames sit in the Bullet frame, which moves with the centre of mass.
  if (!(actor.toBullet == oldToBullet))
    for (std::size_t i = actor.joints.size(); i-- > 0;) DestroyJoint(*actor.joints[i], true);
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsActor& actor) {
  if (!actor.object) return;  // built at the next flush with these settings
  RigidBody& body = *actor.body;
  btRigidBody& o = *actor.object;
  // The three flags are cleared first and then set again as needed, so a change from kinematic
  // back to dynamic leaves nothing behind.
  int flags = o.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (actor.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body.kinematic) {
    o.setCollisionFlags(flags);
    o.setMassProps(0, btVector3(0, 0, 0));  // also marks it static, as Bullet's kinematics are
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    o.setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    // The inertia follows from the present shape and mass. Without colliders it stays zero, which
    // Bullet reads as a body that cannot be turned.
    if (!actor.children.empty()) o.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
    o.setMassProps(body.mass, inertia);
    // This also wakes a sleeping body, and the timer below starts again, so a changed setting has
    // at least the usual time to show its effect.
    o.forceActivationState(body.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    o.setDeactivationTime(0);
  }
  // The world-space inertia is derived from the local one set above and would be out of date
  // without this.
  o.updateInertiaTensor();
  if (!body.useGravity || body.kinematic) {
    // With this flag Bullet leaves the body alone when it is added or when the world's gravity
    // changes; otherwise it would give it the world's value again.
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  } else {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Set after the mass, because Bullet turns the acceleration into a force with the mass it has
    // at this moment.
    o.setGravity(world.getGravity());
  }
  o.setDamping(DampingFor(body.drag, lastDt), DampingFor(body.angularDrag, lastDt));
  const AxisLock& p = body.freezePosition;
  const AxisLock& r = body.freezeRotation;
  // A factor of 0 keeps the solver from changing the velocity along a frozen axis; 1 leaves the
  // axis free.
  o.setLinearFactor(btVector3(p.X ? 0 : 1, p.Y ? 0 : 1, p.Z ? 0 : 1));
  o.setAngularFactor(btVector3(r.X ? 0 : 1, r.Y ? 0 : 1, r.Z ? 0 : 1));
  // Bullet sweeps the body when it moves further in a step than the threshold. With a bounding
  // radius of 0.5 and steps of 0.02 s that starts above 25 units per second, and the swept sphere
  // has radius 0.25. Compounds are left out, since the sweep needs a convex shape.
  if (body.continuous && !actor.usesCompound) {
    btVector3 center;
    btScalar radius = 0;
    o.getCollisionShape()->getBoundingSphere(center, radius);
    o.setCcdMotionThreshold(radius);
    o.setCcdSweptSphereRadius(radius * 0.5f);
  } else {
    o.setCcdMotionThreshold(0);
    o.setCcdSweptSphereRadius(0);
  }
  o.setSleepingThresholds(settings.LinearSleepSpeed, settings.AngularSleepSpeed);
  o.setFriction(actor.material.Friction);
  o.setRestitution(actor.material.Bounciness);
}

// ================================================================================================
// Joints
// ================================================================================================
bool PhysicsWorld::Impl::TryCreateJoint(Joint& joint) {
  // True means the request is settled, with or without a constraint, and the joint leaves the
  // queue. False means a body is not ready and the joint waits.
  if (!joint.IsActiveAndEnabled() || joint.record) return true;
  RigidBody* bodyA = joint.Body();
  if (!bodyA || !bodyA->actor || !bodyA->actor->inWorld) return false;
  RigidBody* bodyB = joint.ConnectedBody.Get();
  // Raw still holds a target while Get finds no body: the target is gone. Building the joint now
  // would tie it to the world instead, so it is given up.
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

  // Runs when the joint is first made. A joint rebuilt later, after a collider change for
  // instance, keeps its original rest pose instead of taking the bent pose of that moment.
  if (!joint.framesResolved) {
    // The rest pose is the bodies' relative pose now.
    SceneObject& oa = bodyA->Object();
    const glm::vec3 scaleA = oa.GetTransform().LossyScale();
    // A hinge turns about the z axis of its Bullet frame and a cone twist about x, hence columns 2
    // and 0. A fixed joint needs no special direction.
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint))
      basis = FrameWithAxis(hinge->Axis, glm::vec3(1, 0, 0), 2);
    else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint))
      basis = FrameWithAxis(cone->TwistAxis, cone->SwingAxis, 0);
    btTransform frameA(basis, ToBt(joint.Anchor * scaleA));
    btTransform worldFrame = ObjectPose(oa) * frameA;
    btTransform frameB = worldFrame;
    if (bodyB) {
      SceneObject& ob = bodyB->Object();
      // Expresses the same world frame from the second body, so both frames coincide at rest and
      // the joint starts without strain.
      frameB = ObjectPose(ob).inverse() * worldFrame;
      if (joint.AutoConfigureConnectedAnchor)
        joint.ConnectedAnchor =
            ob.GetTransform().InverseTransformPoint(ToGlm(worldFrame.getOrigin()));
      else
        frameB.setOrigin(ToBt(joint.ConnectedAnchor * ob.GetTransform().LossyScale()));
    } else if (joint.AutoConfigureConnectedAnchor) {
      joint.ConnectedAnchor = ToGlm(worldFrame.getOrigin());
    } else {
      // Without a second body the connected anchor is a point in the world and takes no scale.
      frameB.setOrigin(ToBt(joint.ConnectedAnchor));
    }
    // Kept relative to the objects rather than to the Bullet bodies, so the frames stay valid when
    // a rebuild moves the centre of mass.
    joint.framePositionA = ToGlm(frameA.getOrigin());
    joint.frameRotationA = ToGlm(frameA.getRotation());
    joint.framePositionB = ToGlm(frameB.getOrigin());
    joint.frameRotationB = ToGlm(frameB.getRotation());
    joint.framesResolved = true;
  }
  // Object pose times toBullet is the Bullet pose, so a frame is brought over with the inverse.
  // With the centre of mass at x = 3, an anchor at x = 4 becomes x = 1.
  const btTransform frameA =
      a.toBullet.inverse() * Pose(joint.framePositionA, joint.frameRotationA);
  const btTransform objectFrameB = Pose(joint.framePositionB, joint.frameRotationB);
  const btTransform frameB = b ? b->toBullet.inverse() * objectFrameB : objectFrameB;
  btRigidBody& rbA = *a.object;
  // Bullet's shared immovable body stands for the world.
  btRigidBody& rbB = b ? *b->object : btTypedConstraint::getFixedBody();

  auto record = std::make_unique<PhysicsJointRecord>();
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
  // Bullet's second argument switches collisions between the linked bodies off, hence the
  // negation.
  world.addConstraint(record->constraint.get(), !joint.EnableCollision);
  a.joints.push_back(record.get());
  if (b) b->joints.push_back(record.get());
  joint.record = record.get();
  jointRecords.push_back(std::move(record));
  return true;
}

void PhysicsWorld::Impl::DestroyJoint(PhysicsJointRecord& record, bool retry) {
  // The constraint leaves the world before the record is freed, as Bullet holds a raw pointer to
  // it.
  world.removeConstraint(record.constraint.get());
  std::erase(record.a->joints, &record);
  if (record.b) std::erase(record.b->joints, &record);
  Joint& joint = *record.joint;
  joint.record = nullptr;
  // With retry the joint goes back to the queue and is made again once its bodies are ready.
  if (retry && joint.IsActiveAndEnabled() && !joint.pending) {
    joint.pending = true;
    pendingJoints.push_back(&joint);
  }
  // Frees the record and the constraint, so the reference passed in is dead after this line.
  std::erase_if(jointRecords, [&](const auto& r) { return r.get() == &record; });
}

// ================================================================================================
// Stepping
// ================================================================================================
void PhysicsWorld::Impl::Step(float dt) {
  if (dt != lastDt) {  // drag depends on the step length (slow motion changes it)
    lastDt = dt;
    for (PhysicsActor* a : bodyOrder) {
      RigidBody& b = *a->body;
      if (a->object) a->object->setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
    }
  }
  SyncBeforeStep();
  // Zero substeps makes Bullet take one step of exactly dt, with no splitting and no
  // interpolation.
  world.stepSimulation(dt, 0, dt);
  ++steps;
  // Transforms are written before reports go out, so handlers see the new poses. The flush at the
  // end brings in what they created.
  WriteBack();
  CollectContacts();
  DiffAndDeliver();
  FlushAdds();
}

// What changed since the last step: new objects, re-parenting, layers, poses moved by code.
void PhysicsWorld::Impl::SyncBeforeStep() {
  Settle();
  // No increment after Reattach: the collider has left the list, so the next one already sits at
  // index i.
  for (std::size_t i = 0; i < colliders.size();) {
    Collider* c = colliders[i];
    Transform* parent = c->GetTransform().Parent();
    if (parent == c->lastParent && !c->rehome) {
      ++i;
      continue;
    }
    c->lastParent = parent;
    c->rehome = false;
    Reattach(*c);  // takes it out of the list until the flush below brings it back
  }
  // Bodies whose place in the hierarchy changed re-sort, parents first.
  bool resort = false;
  for (PhysicsActor* a : bodyOrder) {
    int depth = 0;
    if (a->depth < 0) {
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
  // Bodies and colliders queued so far get their Bullet objects here, so the loop below and the
  // step include them.
  FlushAdds();

  for (const auto& owned : actors) {
    PhysicsActor& a = *owned;
    if (!a.object) continue;
    const int layer = LayerOf(a);
    if (layer != a.layer || filtersDirty) RefreshFilter(a);
    if (a.kind == ActorKind::Body) {
      a.colliderLayers = 0;
      for (Collider* c : a.children) a.colliderLayers |= LayerBit(c->Object().Layer());
      // Read before the solver runs. Contact events use it, since afterwards the blow has already
      // changed the speeds.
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
    // An exact comparison works because WriteBack stores the values the Transform itself returns.
    // A difference therefore comes from other code.
    const bool moved = p != a.lastPosition || q != a.lastRotation;
    if (!moved && !targeted) continue;
    if (!Finite(p) || !Finite(q)) {
      log.Error(Concat("Physics: refused a non-finite pose of '", a.poseObject->Name(), "'"));
      a.lastPosition = p;
      a.lastRotation = q;
      continue;
    }
    // Records the Transform's pose before a target replaces p and q, because that is what the next
    // comparison sees.
    a.lastPosition = p;
    a.lastRotation = q;
    if (targeted) {
      // A single target can be set alone; the other half then stays as the Transform has it.
      if (body->hasTargetPosition) p = body->targetPosition;
      if (body->hasTargetRotation) q = body->targetRotation;
    }
    const btTransform pose = Pose(p, q) * a.toBullet;
    a.object->setWorldTransform(pose);
    // A kinematic move keeps its start pose so Bullet derives the velocity contacts feel.
    const bool kinematicMove = targeted && body->kinematic;
    // A jump made by code sets both transforms, so Bullet does not read the distance as velocity.
    if (!kinematicMove) a.object->setInterpolationWorldTransform(pose);
    // A sleeping body that was moved may now hang in the air, so it is woken to fall or settle.
    if (body && !body->kinematic) a.object->activate(true);
    // Automatic box updates are off for inactive objects, so a moved static collider would
    // otherwise be found at its old place.
    if (a.inWorld) world.updateSingleAabb(a.object.get());
  }
  filtersDirty = false;

  // A second pass, so that the owners already have their new poses. Riders are kept active, so
  // Bullet refreshes their boxes during the step.
  for (const auto& owned : actors) {
    PhysicsActor& a = *owned;
    if (!a.owner || !a.object || !a.owner->object) continue;
    const btTransform ownerPose =
        a.owner->object->getWorldTransform() * a.owner->toBullet.inverse();
    const btTransform pose = ownerPose * a.fromOwner;
    a.object->setWorldTransform(pose);
    a.object->setInterpolationWorldTransform(pose);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (PhysicsActor* a : bodyOrder) {
    RigidBody& body = *a->body;
    btRigidBody& o = *a->object;
    // A kinematic body moves just toward a target and a sleeping one not at all. Skipping them
    // leaves their Transforms untouched.
    const bool write =
        body.kinematic ? (body.hasTargetPosition || body.hasTargetRotation) : o.isActive();
    // A target counts for one step; the next one needs a new MovePosition or MoveRotation.
    body.hasTargetPosition = false;
    body.hasTargetRotation = false;
    if (!write) continue;
    const btTransform& bt = o.getWorldTransform();
    // Not-a-number values would spread through contacts to other bodies. The body returns to the
    // pose of the last sync or write and stops.
    if (!Finite(bt) || !Finite(ToGlm(o.getLinearVelocity())) ||
        !Finite(ToGlm(o.getAngularVelocity()))) {
      log.Error(
          Concat("Physics: '", body.Name(), "' left the finite range; put back where it was"));
      const btTransform back = Pose(a->lastPosition, a->lastRotation) * a->toBullet;
      o.setWorldTransform(back);
      o.setInterpolationWorldTransform(back);
      o.setLinearVelocity(btVector3(0, 0, 0));
      o.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    // Undoes toBullet, so the Transform gets the pose of the object and not that of the centre of
    // mass.
    const btTransform pose = bt * a->toBullet.inverse();
    Transform& t = a->poseObject->GetTransform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    // Read back rather than copied from pose, since passing through a scaled or turned parent can
    // round the values. The next sync would take that for a move.
    a->lastPosition = t.Position();
    a->lastRotation = t.Rotation();
  }
}

// ================================================================================================
// Contacts: collected from the manifolds after a step, diffed against the last step, delivered
// ================================================================================================
void PhysicsWorld::Impl::CollectContacts() {
  current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    PhysicsActor* a0 = ActorOf(o0);
    PhysicsActor* a1 = ActorOf(o1);
    if (!a0 || !a1) continue;
    // Sleeping pairs keep the impulses of the step they fell asleep in.
    const bool asleep = !o0->isActive() && !o1->isActive();
    const bool trigger = a0->kind == ActorKind::Trigger || a1->kind == ActorKind::Trigger;
    // Points of one collider pair that follow each other share a record; a new one starts when
    // either collider changes. A compound can give several pairs in one manifold.
    Collider* last0 = nullptr;
    Collider* last1 = nullptr;
    PairRecord* record = nullptr;
    bool swapped = false;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& point = m->getContactPoint(k);
      // The distance is from before the step; a point the solver pushed on touched during it
      // (a fast body stopped at the surface shows a gap here and carries the whole blow).
      if (point.getDistance() > 0 && point.getAppliedImpulse() <= 0) continue;
      Collider* c0 = a0->ColliderAt(point.m_index0);
      Collider* c1 = a1->ColliderAt(point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (c0 != last0 || c1 != last1) {
        last0 = c0;
        last1 = c1;
        record = nullptr;
        // Bullet filtered by the body's layer; this tests the colliders' own. The record stays
        // null on refusal, so later points of the same pair are skipped as well.
        if (!(Row(c0->Object().Layer()) & LayerBit(c1->Object().Layer()))) continue;
        // The lower id becomes side a whatever order Bullet chose, so a pair looks the same in
        // each step.
        swapped = c1->id < c0->id;
        PairRecord& r = current.emplace_back();
        r.key = PairKey(*c0, *c1);
        r.a = swapped ? c1 : c0;
        r.b = swapped ? c0 : c1;
        r.actorA = swapped ? a1 : a0;
        r.actorB = swapped ? a0 : a1;
        r.trigger = trigger;
        // Points into the vector, which can move when it grows. The pointer is set anew after each
        // emplace_back, so it is not used past that.
        record = &r;
      }
      if (!record) continue;
      const float impulse = asleep || trigger ? 0.f : point.getAppliedImpulse();
      // Bullet's normal points toward body 0. When the sides were swapped it is turned around, so
      // that normals point toward a.
      const glm::vec3 normal0 = ToGlm(point.m_normalWorldOnB);  // from body 1 toward body 0
      const glm::vec3 normalA = swapped ? -normal0 : normal0;
      record->impulseOnA += normalA * impulse;
      // Points beyond the limit are left out of the list, but their impulse is in the sum above.
      if (record->pointCount < ContactEvent::kMaxPoints)
        record->points[record->pointCount++] = {ToGlm(point.getPositionWorldOnB()), normalA,
                                                point.getDistance(), impulse};
    }
  }
  std::sort(current.begin(), current.end(),
            [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
  // One record per collider pair: several manifolds (a swept contact beside the regular one)
  // may report the same pair.
  std::size_t kept = 0;
  // After sorting, records with the same key are neighbours. Keys 5, 5, 9 become two records: the
  // first with both impulses and as many points as fit, the second moved up.
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (kept > 0 && current[kept - 1].key == current[i].key) {
      PairRecord& into = current[kept - 1];
      const PairRecord& from = current[i];
      into.impulseOnA += from.impulseOnA;
      for (int p = 0; p < from.pointCount && into.pointCount < ContactEvent::kMaxPoints; ++p)
        into.points[into.pointCount++] = from.points[p];
      continue;
    }
    if (kept != i) current[kept] = current[i];
    ++kept;
  }
  current.resize(kept);
}

void PhysicsWorld::Impl::DiffAndDeliver() {
  events.clear();
  std::size_t i = 0, j = 0;
  // Walks both sorted lists side by side. With previous {3, 5} and current {5, 8}, 3 is an exit, 5
  // a stay and 8 an enter, queued in the order of their keys.
  while (i < current.size() || j < previous.size()) {
    if (j == previous.size() || (i < current.size() && current[i].key < previous[j].key)) {
      current[i].announced = true;
      events.push_back({0, current[i]});
      ++i;
    } else if (i == current.size() || previous[j].key < current[i].key) {
      if (previous[j].announced) events.push_back({2, previous[j]});
      ++j;
    } else {
      // A pair whose Enter was held back gets it now, if it still touches. Stay is sent just when
      // the settings ask for it.
      const bool known = previous[j].announced;
      current[i].announced = true;
      if (!known)
        events.push_back({0, current[i]});
      else if (settings.ReportStay)
        events.push_back({1, current[i]});
      ++i;
      ++j;
    }
  }
  // Swapped before delivery, so that SendExitsFor and Unannounce, which handlers can bring about,
  // work on this step's pairs.
  previous.swap(current);
  current.clear();
  // While busy is raised, handlers can disable or destroy things without pulling actors out from
  // under the events that follow.
  ++busy;
  for (const PendingEvent& e : events) {
    if (e.record.a->leaving || e.record.b->leaving) {
      if (e.phase == 0) Unannounce(e.record.key);  // its Exit is not owed either
      continue;
    }
    Deliver(e.record, e.phase);
  }
  --busy;
  Settle();
}

void PhysicsWorld::Impl::Unannounce(std::uint64_t key) {
  // A binary search, which works because previous keeps the key order that CollectContacts gave
  // it.
  auto it = std::lower_bound(previous.begin(), previous.end(), key,
                             [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
  if (it != previous.end() && it->key == key) it->announced = false;
}

// Exits for every pair the collider is in, sent before it leaves the world.
void PhysicsWorld::Impl::SendExitsFor(const Collider& collider, bool deliver) {
  exitScratch.clear();
  // The pairs leave the list before any handler runs, so the same exit cannot go out twice. With
  // deliver false they are just forgotten.
  std::erase_if(previous, [&](const PairRecord& r) {
    if (r.a != &collider && r.b != &collider) return false;
    if (r.announced && deliver) exitScratch.push_back(r);
    return true;
  });
  if (exitScratch.empty()) return;
  ++busy;
  for (std::size_t i = 0; i < exitScratch.size(); ++i) Deliver(exitScratch[i], 2);
  --busy;
}

namespace {

template <class Event, void (Component::*Callback)(const Event&)>
void SendTo(SceneObject& object, const Event& event) {
  // Components added by a handler wait for the next report.
  const std::size_t count = object.Components().size();
  // The component is fetched by index each time, as a handler may add one and move the list. One
  // that was switched off by an earlier handler is skipped.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = object.Components()[i].get();
    if (c->IsActiveAndEnabled()) (c->*Callback)(event);
  }
}

glm::vec3 VelocityBefore(const PhysicsActor& actor) {
  // A trigger on a body moves with it and answers with its speed; static things answer zero.
  if (actor.kind == ActorKind::Body) return actor.velocityBefore;
  return actor.owner ? actor.owner->velocityBefore : glm::vec3(0.f);
}

}  // namespace

// Both sides hear of the pair, first a with the lower collider id, then b, which keeps the order
// the same from run to run.
void PhysicsWorld::Impl::Deliver(const PairRecord& record, int phase) {
  if (record.trigger) {
    const TriggerPhase p = phase == 0   ? TriggerPhase::Enter
                           : phase == 1 ? TriggerPhase::Stay
                                        : TriggerPhase::Exit;
    DeliverTrigger(record, p, true);
    DeliverTrigger(record, p, false);
    return;
  }
  const ContactPhase p = phase == 0   ? ContactPhase::Enter
                         : phase == 1 ? ContactPhase::Stay
                                      : ContactPhase::Exit;
  DeliverContact(record, p, true);
  DeliverContact(record, p, false);
}

void PhysicsWorld::Impl::DeliverContact(const PairRecord& record, ContactPhase phase, bool sideA) {
  ContactEvent e;
  e.Phase = phase;
  const PhysicsActor& self = sideA ? *record.actorA : *record.actorB;
  const PhysicsActor& other = sideA ? *record.actorB : *record.actorA;
  e.ThisCollider = sideA ? record.a : record.b;
  e.Other = sideA ? record.b : record.a;
  e.ThisBody = self.OwningBody();
  e.OtherBody = other.OwningBody();
  // This side minus the other: a body falling at -5 onto a static floor reports -5, and the
  // floor's side reports +5.
  e.RelativeVelocity = VelocityBefore(self) - VelocityBefore(other);
  // An exit has no points or impulse, since the colliders no longer touch.
  if (phase != ContactPhase::Exit) {
    // The record is stored from a's point of view. For b the normals and the impulse are reversed,
    // so each side sees them as acting on itself.
    const float sign = sideA ? 1.f : -1.f;
    e.PointCount = record.pointCount;
    for (int i = 0; i < record.pointCount; ++i) {
      e.Points[i] = record.points[i];
      e.Points[i].Normal *= sign;
    }
    e.Impulse = record.impulseOnA * sign;
    e.ImpulseMagnitude = glm::length(e.Impulse);
  }
  SceneObject& object = e.ThisCollider->Object();
  SendTo<ContactEvent, &Component::OnContact>(object, e);
  // A collider on a child object also reports to its body's object; the test keeps a shared object
  // from hearing it twice.
  if (e.ThisBody && &e.ThisBody->Object() != &object)
    SendTo<ContactEvent, &Component::OnContact>(e.ThisBody->Object(), e);
}

void PhysicsWorld::Impl::DeliverTrigger(const PairRecord& record, TriggerPhase phase, bool sideA) {
  TriggerEvent e;
  e.Phase = phase;
  e.ThisCollider = sideA ? record.a : record.b;
  e.Other = sideA ? record.b : record.a;
  const PhysicsActor& self = sideA ? *record.actorA : *record.actorB;
  const PhysicsActor& other = sideA ? *record.actorB : *record.actorA;
  e.OtherBody = other.OwningBody();
  SceneObject& object = e.ThisCollider->Object();
  SendTo<TriggerEvent, &Component::OnTriggerContact>(object, e);
  RigidBody* body = self.OwningBody();
  // As with contacts, the body hears about triggers on its child objects, once.
  if (body && &body->Object() != &object)
    SendTo<TriggerEvent, &Component::OnTriggerContact>(body->Object(), e);
}

// ================================================================================================
// Queries
// ================================================================================================
namespace {

// What every query callback tests: mask per collider (not per body), triggers, an ignored body.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = false;
  const PhysicsActor* ignore = nullptr;

  // The rough test on whole actors, before Bullet looks at shapes. Ignoring a body also ignores
  // the triggers riding on it. The layers are those of all its colliders, so a body passes if one
  // of them could match.
  bool Admits(const btBroadphaseProxy* proxy) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsActor* a = ActorOf(object);
    if (!a) return false;
    if (ignore && (a == ignore || a->owner == ignore)) return false;
    if (a->kind == ActorKind::Trigger && !triggers) return false;
    return (a->colliderLayers & mask) != 0;
  }
  // The exact test on the collider that was hit. Bullet passes a compound's child index in
  // m_triangleIndex; a single shape comes without info, and -1 leads ColliderAt to its one
  // collider.
  Collider* Hit(const btCollisionObject* object,
                const btCollisionWorld::LocalShapeInfo* info) const {
    const PhysicsActor* a = ActorOf(object);
    if (!a) return nullptr;
    Collider* c = a->ColliderAt(info ? info->m_triangleIndex : -1);
    if (!c || !(LayerBit(c->Object().Layer()) & mask)) return nullptr;
    return c;
  }
};

RaycastHit MakeHit(Collider& collider, const btCollisionObject* object, const btVector3& point,
                   const btVector3& normal, float distance) {
  RaycastHit hit;
  hit.Point = ToGlm(point);
  btVector3 n = normal;
  // A query that starts inside a shape can give a zero normal, which must not be divided by its
  // length.
  if (n.length2() > 0) n.normalize();
  hit.Normal = ToGlm(n);
  hit.Distance = distance;
  hit.Collider = &collider;
  hit.Body = ActorOf(object)->OwningBody();
  return hit;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  float length = 0;
  std::optional<RaycastHit> best;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = filter.Hit(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the fraction unchanged tells Bullet to go on as if nothing was hit, so a refused
    // collider does not hide one behind it.
    if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    // The point lies at the hit fraction between the ends: on a ray of length 100, fraction 0.25
    // gives distance 25. Best is replaced as nearer hits arrive.
    best = MakeHit(*c, r.m_collisionObject, from.lerp(to, r.m_hitFraction), normal,
                   r.m_hitFraction * length);
    return r.m_hitFraction;
  }
};

struct AllRays : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  float length = 0;
  std::vector<RaycastHit>* hits = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = filter.Hit(r.m_collisionObject, r.m_localShapeInfo);
    // A collider on an unwanted layer inside an admitted compound is passed over here.
    if (!c) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    hits->push_back(MakeHit(*c, r.m_collisionObject, from.lerp(to, r.m_hitFraction), normal,
                            r.m_hitFraction * length));
    return m_closestHitFraction;  // keep looking past this one
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  float length = 0;
  std::optional<RaycastHit> best;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    Collider* c = filter.Hit(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
    // Bullet hands over a sweep's hit point in world space despite its name, so it is used as it
    // comes. The distance is how far the sphere's centre travelled, not how far the point is away.
    best = MakeHit(*c, r.m_hitCollisionObject, r.m_hitPointLocal, normal, r.m_hitFraction * length);
    return r.m_hitFraction;
  }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe = nullptr;
  std::vector<Collider*>* found = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Admits(proxy); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may put the probe on either side, so the other object and its child index are picked
    // accordingly.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other =
        firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    btCollisionWorld::LocalShapeInfo info{-1, firstIsProbe ? index1 : index0};
    Collider* c = filter.Hit(other, &info);
    // Several contact points can belong to one collider; the search keeps each in the list once.
    if (c && std::find(found->begin(), found->end(), c) == found->end()) found->push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Impl::ValidRay(const glm::vec3& origin, const glm::vec3& direction,
                                  float maxDistance, btVector3& from, btVector3& to,
                                  float& length) {
  // Infinity is allowed as a distance and cut down below; NaN is not.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    log.Warning("Physics: refused a query with a non-finite origin, direction or distance");
    return false;
  }
  const float length2 = glm::dot(direction, direction);
  // A zero direction or distance just means no hit and is not logged.
  if (length2 < 1e-12f || !(maxDistance > 0)) return false;
  length = std::min(maxDistance, kQueryLimit);
  // The direction need not have length 1: (0,0,2) with maxDistance 5 ends at origin + (0,0,5).
  const glm::vec3 unit = direction / std::sqrt(length2);
  from = ToBt(origin);
  to = ToBt(origin + unit * length);
  return true;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                bool includeTriggers, const RigidBody* ignore) {
  ClosestRay ray;
  if (!impl->ValidRay(origin, direction, maxDistance, ray.from, ray.to, ray.length)) return {};
  // The flush comes before the filter is filled, because it may give the ignored body its actor.
  impl->QueryReady();
  ray.filter = {mask, includeTriggers, ignore ? ignore->actor : nullptr};
  impl->world.rayTest(ray.from, ray.to, ray);
  return ray.best;
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, std::vector<RaycastHit>& hits,
                                     LayerMask mask, bool includeTriggers) {
  // Cleared even when the query is refused, so the caller does not read old hits.
  hits.clear();
  AllRays ray;
  if (!impl->ValidRay(origin, direction, maxDistance, ray.from, ray.to, ray.length)) return 0;
  impl->QueryReady();
  ray.filter = {mask, includeTriggers, nullptr};
  ray.hits = &hits;
  impl->world.rayTest(ray.from, ray.to, ray);
  // Bullet reports hits in the order it meets the objects, not by distance.
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
  return hits.size();
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   LayerMask mask, bool includeTriggers,
                                                   const RigidBody* ignore) {
  btVector3 from, to;
  ClosestSweep sweep;
  if (!impl->ValidRay(origin, direction, maxDistance, from, to, sweep.length)) return {};
  if (!(radius > 0) || !std::isfinite(radius)) return {};
  impl->QueryReady();
  sweep.filter = {mask, includeTriggers, ignore ? ignore->actor : nullptr};
  // The one shared sphere is resized for each query, which spares building a shape.
  impl->querySphere.setUnscaledRadius(radius);
  const btTransform start(btQuaternion::getIdentity(), from);
  const btTransform end(btQuaternion::getIdentity(), to);
  impl->world.convexSweepTest(&impl->querySphere, start, end, sweep);
  return sweep.best;
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                        std::vector<Collider*>& colliders, LayerMask mask,
                                        bool includeTriggers) {
  colliders.clear();
  if (!Finite(center) || !(radius > 0) || !std::isfinite(radius)) return 0;
  impl->QueryReady();
  Overlaps overlaps;
  overlaps.filter = {mask, includeTriggers, nullptr};
  overlaps.probe = &impl->queryObject;
  overlaps.found = &colliders;
  impl->querySphere.setUnscaledRadius(radius);
  // The probe is placed but not added to the world; contactTest compares it with the objects that
  // are.
  impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  impl->world.contactTest(&impl->queryObject, overlaps);
  return colliders.size();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   LayerMask mask, bool includeTriggers) {
  std::vector<Collider*> result;
  OverlapSphere(center, radius, result, mask, includeTriggers);
  return result;
}

// ================================================================================================
// RigidBody
// ================================================================================================
RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnEnabled() {
  world = &PhysicsWorld::Of(GetScene());
  world->Internals().BodyEnabled(*this);
}

void RigidBody::OnDisabled() {
  // A body that was not enabled yet has no world to leave.
  if (world) world->Internals().BodyDisabled(*this);
}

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
  // The actor comes by reference to the pointer, so the return below sees the one the flush just
  // set. While the world is busy the flush does nothing, and the callers get null and store a
  // pending value.
  if (!actor && pending && world) world->Internals().FlushAdds();
  return actor ? actor->object.get() : nullptr;
}
}  // namespace

void RigidBody::SetMass(float kilograms) {
  // Zero would mean immovable to Bullet, so it is refused; use SetKinematic for that.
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
  if (kinematic == value) return;
  kinematic = value;
  // A kinematic switch needs the body taken out and added again, which ApplyBodySettings alone
  // does not do.
  if (actor) world->Internals().SwitchMode(*actor);
}

void RigidBody::SetDrag(float value) {
  // Refused silently, NaN included, with the old value kept. Zero is valid and turns drag off.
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
  // Before the body has a Bullet object this returns the velocity waiting to be applied, so a
  // value just set can be read back.
  return actor && actor->object ? ToGlm(actor->object->getLinearVelocity()) : pendingVelocity;
}

glm::vec3 RigidBody::AngularVelocity() const {
  return actor && actor->object ? ToGlm(actor->object->getAngularVelocity())
                                : pendingAngularVelocity;
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (!CheckFinite(velocity, "velocity") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    // Rebuild hands this to Bullet when the body is first built.
    pendingVelocity = velocity;
    return;
  }
  o->setLinearVelocity(ToBt(velocity));
  // Setting zero does not wake a sleeping body, so code may stop it in each frame and still let it
  // rest.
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

// Adds to the linear velocity what the spin contributes at that point. Bullet wants the point
// relative to the centre of mass.
glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
  if (!actor || !actor->object) return pendingVelocity;
  const btRigidBody& o = *actor->object;
  return ToGlm(o.getVelocityInLocalPoint(ToBt(worldPoint) - o.getCenterOfMassPosition()));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!CheckFinite(force, "force") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {  // not in the world yet: only what changes velocity at once can wait
    // An impulse of 10 on a mass of 2 waits as a velocity change of 5. The two force modes need a
    // step to act over and are dropped.
    if (mode == ForceMode::Impulse) pendingVelocity += force / mass;
    if (mode == ForceMode::VelocityChange) pendingVelocity += force;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      o->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels the division in the solver, so bodies of different mass
      // speed up alike.
      o->applyCentralForce(ToBt(force * mass));
      break;
    case ForceMode::Impulse:
      o->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Written straight to the velocity, so the factor has to be applied here to keep frozen axes
      // still.
      o->setLinearVelocity(o->getLinearVelocity() + ToBt(force) * o->getLinearFactor());
      break;
  }
  o->activate(true);
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  if (!CheckFinite(force, "force") || !CheckFinite(worldPoint, "force position") || kinematic)
    return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    // The centre of mass is not known before the body is built, so the turning part is dropped and
    // just the push is kept.
    AddForce(force, mode);
    return;
  }
  // Bullet takes the lever from the centre of mass, in world axes. A push through that centre has
  // no lever and does not turn the body.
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
      o->applyImpulse(ToBt(force * mass), arm);
      break;
  }
  o->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque") || kinematic) return;
  btRigidBody* o = Native(world, actor, pendingAdd);
  if (!o) {
    // The other modes depend on the inertia, which is worked out when the body is built.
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
      // A body without colliders has zero inverse inertia, which cannot be inverted; the request
      // then has no effect.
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
  // The move happens in the next SyncBeforeStep. A second call before that replaces the first, and
  // WriteBack clears the target after the step.
  targetPosition = position;
  hasTargetPosition = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
  if (!CheckFinite(rotation, "rotation")) return;
  // Divided by its length, since a Bullet pose needs a unit quaternion. One of nearly zero length
  // has no direction and is ignored.
  const float length = glm::length(rotation);
  if (length < 1e-6f) return;
  targetRotation = rotation / length;
  hasTargetRotation = true;
}

glm::vec3 RigidBody::Position() const {
  if (!actor || !actor->object) return GetTransform().Position();
  // Taken from Bullet with toBullet undone, so it is the object's position and not the centre of
  // mass. WorldCenterOfMass gives the latter.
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
  if (!actor || !actor->object || kinematic || !canSleep) return;
  btRigidBody& o = *actor->object;
  // The velocities are cleared so that the body does not carry on with old motion when it wakes.
  o.setLinearVelocity(btVector3(0, 0, 0));
  o.setAngularVelocity(btVector3(0, 0, 0));
  o.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (actor && actor->object) actor->object->activate(true);
}

bool RigidBody::IsSleeping() const { return actor && actor->object && !actor->object->isActive(); }

bool RigidBody::IsInWorld() const { return actor && actor->inWorld; }

void RigidBody::IgnoreCollisionsWith(RigidBody& other, bool ignore) {
  if (&other == this) return;
  auto remember = [ignore](RigidBody& a, RigidBody& b) {
    // The old entry is taken out before a new one is added, so repeated calls do not pile up.
    // Entries of destroyed bodies go at the same time.
    std::erase_if(a.ignored, [&](const Ref<RigidBody>& r) { return !r || r.Get() == &b; });
    if (ignore) a.ignored.emplace_back(&b);
  };
  // Both bodies remember the pair, so whichever is built or rebuilt later applies it again.
  remember(*this, other);
  remember(other, *this);
  if (world) world->Internals().SetIgnored(*this, other, ignore);
}

void RigidBody::RefreshColliders() {
  if (actor) world->Internals().RefreshBody(*actor);
}

// ================================================================================================
// Colliders
// ================================================================================================
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::OnEnabled() {
  // The first component enabled in a scene brings the world into being here. The collider is just
  // queued until the next flush.
  world = &PhysicsWorld::Of(GetScene());
  world->Internals().ColliderEnabled(*this);
}

void Collider::OnDisabled() {
  if (world) world->Internals().ColliderDisabled(*this);
}

RigidBody* Collider::AttachedRigidBody() const { return actor ? actor->OwningBody() : nullptr; }

void Collider::ShapeChanged() {
  // In the world the shape is replaced at once, because Bullet points at it. Outside, dropping it
  // is enough.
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
  // The trigger flag decides between a part of the body and an actor of its own, so the collider
  // has to leave and enter again.
  if (world && actor) world->Internals().Reattach(*this);
}

void Collider::SetMaterial(const PhysicsMaterial& value) {
  material = value;
  if (!actor || !actor->object) return;
  // The value is stored above all the same, and Rebuild uses it if this collider later becomes the
  // first.
  if (actor->kind == ActorKind::Body && (actor->children.empty() || actor->children[0] != this))
    return;  // a compound body wears its first collider's material
  actor->material = value;
  actor->object->setFriction(value.Friction);
  actor->object->setRestitution(value.Bounciness);
}

namespace {
// NaN fails the first test and infinity the second.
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
  // Checks the whole list before replacing the old points, so a refused call changes nothing.
  for (const glm::vec3& p : value) {
    if (Finite(p)) continue;
    GetLog().Error(Concat("Physics: refused a non-finite hull point on '", Name(), "'"));
    return;
  }
  points = std::move(value);
  ShapeChanged();
}

// ================================================================================================
// Joints
// ================================================================================================
Joint::~Joint() = default;

// The joint's own side is the body on the same object; without one, TryCreateJoint keeps the joint
// waiting.
RigidBody* Joint::Body() const { return GetComponent<RigidBody>(); }

void Joint::OnEnabled() {
  world = &PhysicsWorld::Of(GetScene());
  world->Internals().JointEnabled(*this);
}

void Joint::OnDisabled() {
  if (world) world->Internals().JointDisabled(*this);
}

void Joint::Refresh() {
  // Forgetting the frames makes TryCreateJoint work them out again, so the present pose of the
  // bodies becomes the new rest pose. A joint still waiting needs nothing more.
  framesResolved = false;
  if (!world) return;
  if (record) world->Internals().DestroyJoint(*record, true);
}

float HingeJoint::Angle() const {
  if (!IsInWorld()) return 0;
  // The cast holds because TryCreateJoint gives a HingeJoint nothing but a btHingeConstraint.
  auto* hinge = static_cast<btHingeConstraint*>(NativeRecord()->constraint.get());
  return glm::degrees(static_cast<float>(hinge->getHingeAngle()));
}

// ================================================================================================
// Baseline: a bare copy of the world, for the benchmark
// ================================================================================================
struct PhysicsBaseline::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // The copies use the source world's shapes, so they are valid just while those shapes are.
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  std::vector<const RigidBody*> sources;  // per copy: the body it copies, or null
  btSphereShape sphere{1.f};

  ~Impl() {
    // Constraints first, then bodies, while the world that points at them still exists.
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

PhysicsBaseline::PhysicsBaseline(PhysicsWorld& source) : impl(std::make_unique<Impl>()) {
  PhysicsWorld::Impl& from = source.Internals();
  // Brings waiting objects into the source, so the copy has the same contents.
  from.FlushAdds();
  btDiscreteDynamicsWorld& to = impl->world;
  to.setGravity(from.world.getGravity());
  to.getSolverInfo().m_numIterations = from.world.getSolverInfo().m_numIterations;
  to.getDispatchInfo().m_deterministicOverlappingPairs = true;
  to.setForceUpdateAllAabbs(false);
  std::vector<std::pair<const btRigidBody*, btRigidBody*>> copies;
  // The same insertion order as the source world.
  const btCollisionObjectArray& objects = from.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* rb = btRigidBody::upcast(objects[i]);
    if (!rb) continue;
    // Bullet stores the inverse mass, where 0 stands for immovable: 0.5 becomes mass 2, and 0
    // stays 0.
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
    copy->setCollisionFlags(rb->getCollisionFlags());
    copy->setFlags(rb->getFlags());
    copy->setLinearFactor(rb->getLinearFactor());
    copy->setAngularFactor(rb->getAngularFactor());
    copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
    copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
    copy->setLinearVelocity(rb->getLinearVelocity());
    copy->setAngularVelocity(rb->getAngularVelocity());
    const btBroadphaseProxy* handle = rb->getBroadphaseHandle();
    to.addRigidBody(copy.get(), handle->m_collisionFilterGroup, handle->m_collisionFilterMask);
    // After addRigidBody, which may give the body the world's gravity and so overwrite a value set
    // earlier.
    copy->setGravity(rb->getGravity());
    copy->forceActivationState(rb->getActivationState());
    const PhysicsActor* actor = ActorOf(rb);
    // Kept in step with bodies, so one index serves both lists. Static colliders and triggers get
    // null.
    impl->sources.push_back(actor && actor->kind == ActorKind::Body ? actor->body : nullptr);
    copies.push_back({rb, copy.get()});
    impl->bodies.push_back(std::move(copy));
  }
  auto copyOf = [&](const btRigidBody& rb) -> btRigidBody& {
    for (auto& [original, copy] : copies)
      if (original == &rb) return *copy;
    // A constraint side that was not copied is Bullet's fixed body, which stands for the world
    // here too.
    return btTypedConstraint::getFixedBody();
  };
  for (const auto& record : from.jointRecords) {
    btTypedConstraint* c = record->constraint.get();
    btRigidBody& a = copyOf(c->getRigidBodyA());
    btRigidBody& b = copyOf(c->getRigidBodyB());
    std::unique_ptr<btTypedConstraint> copy;
    if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
      auto h = std::make_unique<btHingeConstraint>(a, b, hinge->getAFrame(), hinge->getBFrame());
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
      continue;
    }
    // The solver override and the collision switch are not part of the constraint's frames or
    // limits, so they are carried over separately.
    copy->setOverrideNumSolverIterations(c->getOverrideNumSolverIterations());
    to.addConstraint(copy.get(), !record->joint->EnableCollision);
    impl->constraints.push_back(std::move(copy));
  }
}

PhysicsBaseline::~PhysicsBaseline() = default;

void PhysicsBaseline::Step(float seconds) { impl->world.stepSimulation(seconds, 0, seconds); }

std::size_t PhysicsBaseline::BodyCount() const { return impl->bodies.size(); }

std::size_t PhysicsBaseline::IndexOf(const RigidBody& body) const {
  for (std::size_t i = 0; i < impl->sources.size(); ++i)
    if (impl->sources[i] == &body) return i;
  // The body count means not found. SphereSweep accepts it as an index that ignores nothing.
  return impl->bodies.size();
}

// The index must be below BodyCount. The result is the Bullet origin of the copy, which can differ
// from the object's position by toBullet.
glm::vec3 PhysicsBaseline::Position(std::size_t index) const {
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
    // Compared by address, so exactly one object is left out; the mask is tested against its
    // collision group.
    const btCollisionObject* skip = nullptr;
    unsigned mask = ~0u;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != skip &&
             (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask) != 0;
    }
  };
  const btVector3 from = ToBt(origin);
  // The direction is normalised without a test and must not be zero.
  const btVector3 end = ToBt(origin + glm::normalize(direction) * distance);
  Sweep sweep(from, end);
  sweep.skip = ignore < impl->bodies.size() ? impl->bodies[ignore].get() : nullptr;
  sweep.mask = mask;
  impl->sphere.setUnscaledRadius(radius);
  impl->world.convexSweepTest(&impl->sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), end), sweep);
  if (!sweep.hasHit()) return false;
  // Set on a hit alone; after a miss the caller's value is unchanged.
  hitDistance = sweep.m_closestHitFraction * distance;
  return true;
}

namespace {
std::atomic<long long>& BulletAllocations() {
  // A local static exists from its first use, so allocations made while other globals are being
  // set up can be counted too.
  static std::atomic<long long> count{0};
  return count;
}
void* CountingAlloc(size_t size) {
  // Relaxed order is enough, because the number guards no other data.
  BulletAllocations().fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* block) { std::free(block); }
}  // namespace

void PhysicsBaseline::CountBulletAllocations() {
  // Install the pair before Bullet allocates, so that a block is released by the function that
  // matches the one it came from.
  btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
}
long long PhysicsBaseline::BulletAllocationCount() { return BulletAllocations().load(); }

}  // namespace sj
