// The Bullet side of the physics layer, shared by the files that implement it: the records kept
// per body, collider and joint, the world's private state, and small conversions. Only the .cpp
// files of platform/physics/ include this; nothing of Bullet shows in the public headers.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_pair_cache.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sj {

// ================================================================================================
// Conversions and small helpers
// ================================================================================================
namespace physics_detail {

constexpr int kActorTag = 0x53A7;  // user index of every collision object we own

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Pose(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

inline bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool Finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
         std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
         std::isfinite(q.w());
}

// Unity's drag slows by 1 / (1 + drag * dt) per step; Bullet damps by (1 - d)^dt.
inline float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

}  // namespace physics_detail

// ================================================================================================
// Bullet-side records
// ================================================================================================
struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0;
};

enum class ActorKind { Body, Static, Trigger };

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
  std::size_t index = 0;         // slot in PhysicsWorldInternals::actors
  int layer = -1;
  int depth = 0;
  bool inWorld = false;
  bool usesCompound = false;
  bool dirty = false;  // in PhysicsWorldInternals::dirtyBodies
  bool fresh = true;   // not built yet: pending velocities still to apply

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
  RigidBody* OwningBody() const {
    if (kind == ActorKind::Body) return body;
    return owner ? owner->body : nullptr;
  }
};

// A spare record made fresh again (its Bullet objects freed), its lists keeping their room.
inline void ResetForReuse(PhysicsActor& actor) {
  std::vector<Collider*> children = std::move(actor.children);
  std::vector<PhysicsActor*> triggers = std::move(actor.triggers);
  std::vector<PhysicsJointRecord*> joints = std::move(actor.joints);
  actor = PhysicsActor{};
  children.clear();
  triggers.clear();
  joints.clear();
  actor.children = std::move(children);
  actor.triggers = std::move(triggers);
  actor.joints = std::move(joints);
}

struct PhysicsJointRecord {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  PhysicsActor* a = nullptr;
  PhysicsActor* b = nullptr;  // null: the world
};

namespace physics_detail {

inline PhysicsActor* ActorOf(const btCollisionObject* object) {
  if (!object || object->getUserIndex() != kActorTag) return nullptr;
  return static_cast<PhysicsActor*>(object->getUserPointer());
}

}  // namespace physics_detail

// ================================================================================================
// The world
// ================================================================================================
// The broad phase's pair test: the layer filter both ways, and never two bodies of one collision
// group (RigidBody::SetCollisionGroup, kept in the Bullet object's second user index).
struct LayerAndGroupFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* x = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* y = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (!x || !y) return true;
    const int group = x->getUserIndex2();
    return group <= 0 || group != y->getUserIndex2();
  }
};

struct PhysicsWorldInternals {
  PhysicsWorldInternals(Scene& scene, const PhysicsSettings& settings);
  ~PhysicsWorldInternals();

  // One touching collider pair as collected from the manifolds; `a` has the lower id.
  struct PairRecord {
    std::uint64_t key = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    PhysicsActor* actorA = nullptr;
    PhysicsActor* actorB = nullptr;
    glm::vec3 impulseOnA{0.f};
    std::array<ContactPoint, ContactEvent::kMaxPoints> points{};  // normals from b toward a
    int pointCount = 0;
    bool trigger = false;
    bool announced = false;  // its Enter went out, so an Exit is owed
  };

  struct PendingEvent {
    int phase = 0;  // 0 enter, 1 stay, 2 exit
    PairRecord record;
  };

  Scene& scene;
  Log& log;
  PhysicsSettings settings;

  // Declared in construction order; destroyed in reverse.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  LayerAndGroupFilter pairFilter;  // outlives the pair cache that asks it
  SortedPairCache pairCache;       // outlives the broadphase that uses it
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::array<LayerMask, LayerTable::kCount> matrix;
  std::vector<std::unique_ptr<PhysicsActor>> actors;
  std::vector<PhysicsActor*> bodyOrder;  // body actors, parents before children
  std::vector<std::unique_ptr<PhysicsJointRecord>> jointRecords;
  // Records of removed actors and joints, reused before new ones are made.
  std::vector<std::unique_ptr<PhysicsActor>> spareActors;
  std::vector<std::unique_ptr<PhysicsJointRecord>> spareJointRecords;
  std::vector<RigidBody*> pendingBodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Joint*> pendingJoints;
  std::vector<PhysicsActor*> dirtyBodies;  // bodies whose colliders changed during a flush
  std::vector<Collider*> colliders;        // every collider in the world, to notice re-parenting

  struct Removal {
    Collider* collider = nullptr;
    RigidBody* body = nullptr;
    bool reattach = false;  // the collider stays: it moves to another body or kind
  };
  std::vector<Removal> removals;  // asked for while busy

  std::vector<PairRecord> current;
  std::vector<PairRecord> previous;
  std::vector<PendingEvent> events;
  std::vector<PairRecord> exitScratch;

  // Query scratch, reused.
  btSphereShape querySphere{1.f};
  btCollisionObject queryObject;

  std::uint32_t nextColliderId = 1;
  int nextCollisionGroup = 1;
  long long steps = 0;
  float lastDt = 0;
  int busy = 0;  // delivering callbacks or flushing: removals wait, adds wait
  bool filtersDirty = false;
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
  void SetCollisionGroup(PhysicsActor& actor, int group) {
    if (!actor.object) return;  // built later, with the body's group
    actor.object->setUserIndex2(group);
    // Its cached pairs went by the old group: the body is filed anew, as on a layer change.
    RefreshFilter(actor);
  }
  // Bullet files a body as moving or not when it is added: switching kinematic re-adds it.
  void SwitchMode(PhysicsActor& actor) {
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
    std::uint64_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (lo << 32) | hi;
  }
  bool Busy() const { return busy > 0; }
  LayerMask Row(int layer) const { return layer >= 0 && layer < 32 ? matrix[layer] : 0; }
};

}  // namespace sj
