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

// --- A sphere swept against a box, exactly ------------------------------------------------------
// Bullet sweeps a sphere against a box by conservative advancement (many support-point steps);
// the floors and walls that ground probes and casts meet are boxes, and the answer has a closed
// form: the segment of the sphere's centre against the box grown by the radius, its edges and
// corners rounded (after Ericson, Real-Time Collision Detection, 5.5.7). All in the box's frame.

// The first t in [0, 1] with a t^2 + 2 b t + k = 0 for a path that starts outside (k > 0) and
// closes in (b <= 0): where the path first comes within reach of a point or a line.
std::optional<float> FirstReach(float a, float b, float k) {
  const float disc = b * b - a * k;
  if (a <= 1e-12f || disc < 0.f || b > 0.f) return {};
  const float t = (-b - std::sqrt(disc)) / a;
  if (t < 0.f || t > 1.f) return {};
  return t;
}

// The first t in [0, 1] at which o + t d is within r of c, if any (o starts outside).
std::optional<float> SegmentSphere(const btVector3& o, const btVector3& d, const btVector3& c,
                                   float r) {
  const btVector3 m = o - c;
  return FirstReach(d.dot(d), m.dot(d), m.dot(m) - r * r);
}

// The same against the capsule around the edge p-q.
std::optional<float> SegmentCapsule(const btVector3& o, const btVector3& d, const btVector3& p,
                                    const btVector3& q, float r) {
  std::optional<float> best = SegmentSphere(o, d, p, r);
  if (const auto end = SegmentSphere(o, d, q, r); end && (!best || *end < *best)) best = end;
  const btVector3 w = q - p;
  const float ww = w.dot(w);
  if (ww <= 0.f) return best;
  // The side: the same reach, across the edge's line.
  const btVector3 m = o - p;
  const btVector3 dAcross = d - w * (d.dot(w) / ww);
  const btVector3 mAcross = m - w * (m.dot(w) / ww);
  const auto t =
      FirstReach(dAcross.dot(dAcross), mAcross.dot(dAcross), mAcross.dot(mAcross) - r * r);
  if (!t) return best;
  const float along = (m + d * *t).dot(w) / ww;
  if (along >= 0.f && along <= 1.f && (!best || *t < *best)) best = t;
  return best;
}

btVector3 BoxCorner(const btVector3& h, int bits) {
  return {bits & 1 ? h.x() : -h.x(), bits & 2 ? h.y() : -h.y(), bits & 4 ? h.z() : -h.z()};
}

// The first fraction of o + t d (t in [0, 1]) at which a sphere of radius r touches the box of
// half extents h; o must start further than r from the box.
std::optional<float> SweepSphereBox(const btVector3& o, const btVector3& d, float r,
                                    const btVector3& h) {
  // The segment against the box grown by r (slabs).
  float enter = 0.f, leave = 1.f;
  for (int i = 0; i < 3; ++i) {
    const float e = h[i] + r;
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > e) return {};
      continue;
    }
    float t0 = (-e - o[i]) / d[i];
    float t1 = (e - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return {};
  }
  const btVector3 at = o + d * enter;
  int below = 0, above = 0;
  for (int i = 0; i < 3; ++i) {
    if (at[i] < -h[i]) below |= 1 << i;
    if (at[i] > h[i]) above |= 1 << i;
  }
  const int outside = below | above;
  if ((outside & (outside - 1)) == 0) return enter;  // one axis out: a face
  if (outside == 7) {                                // a corner: its three edges
    std::optional<float> best;
    for (int axis : {1, 2, 4}) {
      const auto t = SegmentCapsule(o, d, BoxCorner(h, above), BoxCorner(h, above ^ axis), r);
      if (t && (!best || *t < *best)) best = t;
    }
    return best;
  }
  // An edge: from the corner on the inside of the two outside axes to the one past them.
  return SegmentCapsule(o, d, BoxCorner(h, below ^ 7), BoxCorner(h, above), r);
}

// The broad phase's walk of a sphere sweep (as Bullet's own sweep walks it), answering boxes in
// closed form and every other shape through Bullet's convex cast.
struct SphereSweepWalk : btBroadphaseRayCallback {
  const btConvexShape& sphere;
  float radius;
  btTransform from, to;
  ClosestSweep& result;

  SphereSweepWalk(const btConvexShape& shape, float r, const btTransform& start,
                  const btTransform& end, ClosestSweep& callback)
      : sphere(shape), radius(r), from(start), to(end), result(callback) {
    const btVector3 path = to.getOrigin() - from.getOrigin();
    const btVector3 direction = path.fuzzyZero() ? btVector3(0, 0, 0) : path.normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.f ? BT_LARGE_FLOAT : 1.f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.f;
    }
    m_lambda_max = direction.dot(path);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0.f) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        SweepBox(*object, static_cast<const btBoxShape&>(*shape)))
      return true;
    btCollisionWorld::objectQuerySingle(&sphere, from, to, object, shape,
                                        object->getWorldTransform(), result, 0.f);
    return true;
  }

  // Bullet's box is its inner box grown by its margin (edges rounded by the margin): the sphere
  // meets it where a sphere grown by the margin meets the inner box. False when the sphere starts
  // touching the box or the box is thinner than its margin: Bullet's cast answers those.
  bool SweepBox(const btCollisionObject& object, const btBoxShape& box) {
    const btVector3 h = box.getImplicitShapeDimensions();
    if (h[h.minAxis()] <= 0.f) return false;
    const float margin = box.getMargin();
    const float reach = radius + margin;
    const btTransform& pose = object.getWorldTransform();
    const btTransform toLocal = pose.inverse();
    const btVector3 o = toLocal * from.getOrigin();
    const btVector3 d = toLocal.getBasis() * (to.getOrigin() - from.getOrigin());
    const auto onBox = [&h](const btVector3& p) {
      return btVector3(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                       std::clamp(p.z(), -h.z(), h.z()));
    };
    if ((o - onBox(o)).length2() <= reach * reach * 1.0001f) return false;
    const std::optional<float> t = SweepSphereBox(o, d, reach, h);
    if (!t || *t >= result.m_closestHitFraction) return true;
    const btVector3 centre = o + d * *t;
    const btVector3 inner = onBox(centre);
    btVector3 normal = centre - inner;
    if (normal.length2() < 1e-12f) return false;  // numerically in the box: let Bullet decide
    normal.normalize();
    btCollisionWorld::LocalConvexResult hit(const_cast<btCollisionObject*>(&object), nullptr,
                                            pose.getBasis() * normal,
                                            pose * (inner + normal * margin), *t);
    result.addSingleResult(hit, true);
    return true;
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
  SphereSweepWalk walk(impl->querySphere, radius, start, end, sweep);
  const btVector3 reach(radius, radius, radius);
  impl->world.getBroadphase()->rayTest(from, to, walk, -reach, reach);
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
