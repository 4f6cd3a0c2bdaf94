// The world's queries: rays, sphere casts and sphere overlaps, filtered per collider by layer
// mask, triggers and an ignored body.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/physics/physics_world_internal.h"

namespace sj {

using namespace physics_detail;

// ================================================================================================
// Queries
// ================================================================================================
namespace {

constexpr float kQueryLimit = 1.0e4f;  // longest ray or sweep Bullet is asked for

// What every query callback tests: mask per collider (not per body), triggers, an ignored body.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = false;
  const PhysicsActor* ignore = nullptr;

  bool Admits(const btBroadphaseProxy* proxy) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const PhysicsActor* a = ActorOf(object);
    if (!a) return false;
    if (ignore && (a == ignore || a->owner == ignore)) return false;
    if (a->kind == ActorKind::Trigger && !triggers) return false;
    return (a->colliderLayers & mask) != 0;
  }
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
    if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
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
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other =
        firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    btCollisionWorld::LocalShapeInfo info{-1, firstIsProbe ? index1 : index0};
    Collider* c = filter.Hit(other, &info);
    if (c && std::find(found->begin(), found->end(), c) == found->end()) found->push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorldInternals::ValidRay(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, btVector3& from, btVector3& to,
                                     float& length) {
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
    log.Warning("Physics: refused a query with a non-finite origin, direction or distance");
    return false;
  }
  const float length2 = glm::dot(direction, direction);
  if (length2 < 1e-12f || !(maxDistance > 0)) return false;
  length = std::min(maxDistance, kQueryLimit);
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
  impl->QueryReady();
  ray.filter = {mask, includeTriggers, ignore ? ignore->actor : nullptr};
  impl->world.rayTest(ray.from, ray.to, ray);
  return ray.best;
}

std::size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, std::vector<RaycastHit>& hits,
                                     LayerMask mask, bool includeTriggers) {
  hits.clear();
  AllRays ray;
  if (!impl->ValidRay(origin, direction, maxDistance, ray.from, ray.to, ray.length)) return 0;
  impl->QueryReady();
  ray.filter = {mask, includeTriggers, nullptr};
  ray.hits = &hits;
  impl->world.rayTest(ray.from, ray.to, ray);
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

}  // namespace sj
