// The world's structure: actors (one Bullet rigid body per simulated body, static collider or
// trigger), the colliders' shapes, compounds, the layer filter and the body settings Bullet reads.
#include "platform/physics/physics_world_internal.h"

#include <algorithm>

namespace sj {

using namespace physics_detail;

// ================================================================================================
// Structure: actors, shapes, bodies
// ================================================================================================
void PhysicsWorldInternals::FlushAdds() {
  // Anything that calls back in while the world is busy returns here, so the lists walked below
  // are not flushed from two levels at once. What such a call has queued is picked up by a later
  // round.
  if (Busy()) return;
  // The round limit keeps handlers that queue new work in each round from holding the caller
  // forever. Whatever remains after eight rounds stays queued for the next flush.
  for (int round = 0; round < 8; ++round) {
    if (pendingBodies.empty() && pendingColliders.empty() && pendingJoints.empty()) return;
    ++busy;  // re-homing sends exits: what their handlers ask for waits for the next round
    // Bodies go first because FindOwner accepts a body once it has an actor. AddBody also queues
    // the colliders it claims, so the next loop attaches them to the new body in the same round.
    // The size is read again on each pass, so a list may grow while it is walked.
    for (std::size_t i = 0; i < pendingBodies.size(); ++i) AddBody(*pendingBodies[i]);
    pendingBodies.clear();
    for (std::size_t i = 0; i < pendingColliders.size(); ++i) AttachCollider(*pendingColliders[i]);
    pendingColliders.clear();
    // Attaching marks a body dirty just once, so a body that gains five colliders in this round
    // gets one rebuild here instead of five. This must follow the collider loop, which is what
    // fills the children lists.
    for (PhysicsActor* body : dirtyBodies) {
      body->dirty = false;
      Rebuild(*body);
    }
    dirtyBodies.clear();
    std::size_t kept = 0;
    // Joints come last, when the bodies of this round have their Bullet objects. Those that can't
    // be created yet are packed to the front in order: from A, B, C with B created, A and C remain
    // and kept is 2.
    for (std::size_t i = 0; i < pendingJoints.size(); ++i) {
      Joint* j = pendingJoints[i];
      if (TryCreateJoint(*j))
        j->pending = false;
      else
        pendingJoints[kept++] = j;
    }
    pendingJoints.resize(kept);
    --busy;
    // Settle runs after busy is dropped, and the test below then sees whether anything was queued
    // in the meantime and needs another round.
    Settle();
    // Joints that wait for an absent body stay pending without another round.
    if (pendingBodies.empty() && pendingColliders.empty()) return;
  }
}

// An actor's index is its slot in the actors list, which DeleteActor relies on. The list holds
// pointers, so the returned reference stays valid when the list grows or its slots are swapped.
PhysicsActor& PhysicsWorldInternals::NewActor(ActorKind kind) {
  std::unique_ptr<PhysicsActor> actor;
  if (spareActors.empty()) {
    actor = std::make_unique<PhysicsActor>();
  } else {
    actor = std::move(spareActors.back());
    spareActors.pop_back();
  }
  actor->kind = kind;
  actor->index = actors.size();
  actors.push_back(std::move(actor));
  return *actors.back();
}

// Removes by swapping with the last slot, so no other actors shift. With five actors, deleting
// index 1 moves the one from slot 4 into slot 1 and rewrites its index. The caller must first drop
// its own links to the actor, such as a collider's actor pointer or an entry in bodyOrder, because
// the object is recycled rather than freed.
void PhysicsWorldInternals::DeleteActor(PhysicsActor& actor) {
  RemoveFromWorld(actor);
  std::size_t index = actor.index;
  if (index != actors.size() - 1) {
    std::swap(actors[index], actors.back());
    actors[index]->index = index;
  }
  // Kept for the next actor: a released glove's body comes back with every throw.
  ResetForReuse(*actors.back());
  spareActors.push_back(std::move(actors.back()));
  actors.pop_back();
}

// A body is filtered by the layer of its own object, even when its colliders sit on child objects
// with other layers. Those are gathered separately in colliderLayers.
int PhysicsWorldInternals::LayerOf(const PhysicsActor& actor) const {
  if (actor.kind == ActorKind::Body) return actor.body->Object().Layer();
  return actor.collider->Object().Layer();
}

void PhysicsWorldInternals::AddToWorld(PhysicsActor& actor) {
  if (actor.inWorld) return;
  // The layer is read again on each insertion, so a change made while the actor was out of the
  // world takes effect here.
  actor.layer = LayerOf(actor);
  const int group = static_cast<int>(LayerBit(actor.layer));
  const int mask = static_cast<int>(Row(actor.layer));
  world.addRigidBody(actor.object.get(), group, mask);
  actor.inWorld = true;
}

void PhysicsWorldInternals::RemoveFromWorld(PhysicsActor& actor) {
  if (!actor.inWorld) return;
  world.removeRigidBody(actor.object.get());
  actor.inWorld = false;
}

void PhysicsWorldInternals::RefreshFilter(PhysicsActor& actor) {
  actor.layer = LayerOf(actor);
  if (!actor.inWorld) return;
  btBroadphaseProxy* handle = actor.object->getBroadphaseHandle();
  if (!handle) return;
  // The new group and mask must be written before the refresh: Bullet destroys the proxy, which
  // drops its cached pairs, and creates another with the values found on the old one. Pairs are
  // then tested again under the new filter.
  handle->m_collisionFilterGroup = static_cast<int>(LayerBit(actor.layer));
  handle->m_collisionFilterMask = static_cast<int>(Row(actor.layer));
  world.refreshBroadphaseProxy(actor.object.get());
}

btTransform PhysicsWorldInternals::ObjectPose(const SceneObject& object) const {
  const Transform& t = object.GetTransform();
  return Pose(t.Position(), t.Rotation());
}

// The collider's shape frame in the unscaled frame of `frameObject`.
btTransform PhysicsWorldInternals::LocalFrame(const Collider& collider,
                                              const SceneObject& frameObject) const {
  const Transform& tc = collider.GetTransform();
  const Transform& tf = frameObject.GetTransform();
  // The centre goes to world space through the collider's transform and comes back by rotation and
  // translation alone, so offsets keep world lengths and fit shapes that BuildShape has already
  // scaled. With an unrotated frame object at x = 5, a centre at world x = 7 gives an origin of x
  // = 2.
  const glm::quat inverse = glm::inverse(tf.Rotation());
  const glm::vec3 center = tc.TransformPoint(collider.center);
  return Pose(inverse * (center - tf.Position()), glm::normalize(inverse * tc.Rotation()));
}

RigidBody* PhysicsWorldInternals::FindOwner(const Collider& collider) const {
  // The search starts at the collider's own object and goes up, so the nearest body wins. A
  // disabled body, or one that has no actor yet, is passed over in favour of one further up. Null
  // means the collider stands alone.
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->Object().Components()) {
      auto* body = dynamic_cast<RigidBody*>(component.get());
      if (body && body->IsActiveAndEnabled() && body->actor) return body;
    }
  }
  return nullptr;
}

void PhysicsWorldInternals::BuildShape(Collider& collider) {
  auto result = std::make_unique<ColliderShape>();
  // Bullet shapes get the scale baked into their dimensions, so a later scale change needs a new
  // shape. The absolute value makes a mirrored scale of -2 count as 2.
  const glm::vec3 s = glm::abs(collider.GetTransform().LossyScale());
  constexpr float kTiny = 1e-4f;
  constexpr float kPi = 3.14159265f;
  if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
    // Bullet takes half extents: size 2 at scale 3 gives 3. The lower bound keeps a flat box from
    // having a zero side.
    glm::vec3 half = glm::max(box->Size() * s * 0.5f, glm::vec3(kTiny));
    result->shape = std::make_unique<btBoxShape>(ToBt(half));
    result->volume = 8.f * half.x * half.y * half.z;
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    float r = std::max(sphere->Radius() * std::max({s.x, s.y, s.z}), kTiny);
    result->shape = std::make_unique<btSphereShape>(r);
    result->volume = 4.f / 3.f * kPi * r * r * r;
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
    const int axis = static_cast<int>(capsule->Direction());
    // The radius follows the larger of the two scales across the capsule's axis. For a capsule
    // along y at scale (2, 5, 3) that is 3, while the 5 affects the height.
    float across = 0;
    for (int i = 0; i < 3; ++i)
      if (i != axis) across = std::max(across, s[i]);
    float r = std::max(capsule->Radius() * across, kTiny);
    // Height counts the round caps, but Bullet wants just the straight part between them: height 2
    // with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
    float cylinder = std::max(capsule->Height() * s[axis] - 2.f * r, 0.f);
    if (axis == 0)
      result->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
      result->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
      result->shape = std::make_unique<btCapsuleShape>(r, cylinder);
    // The straight cylinder plus one whole sphere, made up of the two caps.
    result->volume = kPi * r * r * (cylinder + 4.f / 3.f * r);
  } else if (auto* convex = dynamic_cast<ConvexCollider*>(&collider)) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
    // points.
    for (const glm::vec3& p : convex->Points()) hull->addPoint(ToBt(p * s), false);
    if (convex->Points().empty()) {
      log.Warning(Concat("Physics: ConvexCollider on '", collider.Name(), "' has no points"));
      hull->addPoint(btVector3(0, 0, 0), false);
    }
    hull->recalcLocalAabb();
    // Bullet grows a hull by its margin; keep that skin thin so the hull looks like its points.
    hull->setMargin(0.005f);
    // The hull's bounding box stands in for its volume. That overestimates, but the value serves
    // as a weight when Rebuild places the centre of mass, not as the body's mass.
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = hi - lo;
    result->volume = std::max(e.x() * e.y() * e.z(), 0.f);
    result->shape = std::move(hull);
  } else {
    log.Error(Concat("Physics: unknown collider kind on '", collider.Name(), "'"));
    // A tiny sphere keeps the shape pointer non-null, since the code that attaches colliders uses
    // it without checking.
    result->shape = std::make_unique<btSphereShape>(kTiny);
  }
  collider.shape = std::move(result);
}

void PhysicsWorldInternals::AddBody(RigidBody& body) {
  body.pendingAdd = false;
  // The body may have been switched off since it was queued, so its state is checked now. No
  // Bullet object is made here; the actor is marked dirty and Rebuild makes it.
  if (!body.IsActiveAndEnabled() || body.actor) return;
  PhysicsActor& actor = NewActor(ActorKind::Body);
  actor.body = &body;
  actor.poseObject = &body.Object();
  body.actor = &actor;
  // Claim the colliders below, up to the next enabled body.
  auto claim = [&](auto& self, SceneObject& object, bool top) -> void {
    if (!object.ActiveInHierarchy()) return;
    // The starting object holds the new body itself, which would end the walk at once, so the test
    // for another body applies to descendants only.
    if (!top) {
      for (const auto& component : object.Components()) {
        auto* other = dynamic_cast<RigidBody*>(component.get());
        if (other && other->IsActiveAndEnabled()) return;
      }
    }
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
      auto* c = dynamic_cast<Collider*>(object.Components()[i].get());
      if (!c || !c->IsActiveAndEnabled()) continue;
      // The collider may be static or belong to a body further up. Detaching it ends its current
      // contacts and rebuilds that body without it before it is queued for the new one.
      if (c->actor) DetachCollider(*c, true);
      // The flag stops a collider that is already waiting from entering the queue twice.
      if (!c->pendingAdd) {
        c->pendingAdd = true;
        pendingColliders.push_back(c);
      }
    }
    for (Transform* child : object.GetTransform().Children()) self(self, child->Object(), false);
  };
  claim(claim, body.Object(), true);
  // Set even when nothing was claimed, so that a body without colliders still gets its Bullet
  // object.
  actor.dirty = true;
  dirtyBodies.push_back(&actor);
  // Parents write their pose back before their children.
  actor.depth = 0;
  // Depth is the number of ancestors, 0 for a root. Inserting at the upper bound keeps bodyOrder
  // sorted, with equals in order of arrival: a new depth 1 in 0, 1, 1, 2 goes just before the 2.
  for (Transform* t = body.GetTransform().Parent(); t; t = t->Parent()) ++actor.depth;
  auto at = std::upper_bound(bodyOrder.begin(), bodyOrder.end(), actor.depth,
                             [](int d, const PhysicsActor* a) { return d < a->depth; });
  bodyOrder.insert(at, &actor);
}

void PhysicsWorldInternals::AttachCollider(Collider& collider) {
  collider.pendingAdd = false;
  if (!collider.IsActiveAndEnabled() || collider.actor) return;
  if (!collider.shape) BuildShape(collider);
  // Zero means no id yet. The id is kept when the collider detaches, so attaching again gives it
  // the same one.
  if (collider.id == 0) collider.id = nextColliderId++;
  collider.lastParent = collider.GetTransform().Parent();
  colliders.push_back(&collider);
  RigidBody* body = FindOwner(collider);
  // A solid collider under a body gets no Bullet object of its own; it becomes part of the body's
  // shape at the rebuild. A trigger gets its own actor even on a body, because contact response is
  // switched off for a whole object.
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
  PhysicsActor& actor = NewActor(collider.trigger ? ActorKind::Trigger : ActorKind::Static);
  actor.collider = &collider;
  actor.poseObject = &collider.Object();
  actor.material = collider.material;
  collider.actor = &actor;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  btTransform pose;
  if (body) {  // a trigger riding on a body
    // The trigger is kinematic because it moves with its owner, and its pose is the body's pose
    // times fromOwner. A collider without a body uses toBullet for the same step from its own
    // object.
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
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, collider.shape->shape.get());
  info.m_startWorldTransform = pose;
  info.m_friction = collider.material.Friction;
  info.m_restitution = collider.material.Bounciness;
  actor.object = std::make_unique<btRigidBody>(info);
  actor.object->setUserPointer(&actor);
  actor.object->setUserIndex(kActorTag);
  actor.object->setCollisionFlags(flags);
  if (body) {
    // Kinematic objects are moved from outside, so Bullet must not put this one to sleep.
    actor.object->forceActivationState(DISABLE_DEACTIVATION);
    // When body and trigger arrive in the same flush, the body's Bullet object doesn't exist yet;
    // Rebuild then sets the same pair. It is set both ways because Bullet keeps an ignore list on
    // each object.
    if (body->actor->object) {
      actor.object->setIgnoreCollisionCheck(body->actor->object.get(), true);
      body->actor->object->setIgnoreCollisionCheck(actor.object.get(), true);
    }
  }
  const Transform& t = actor.poseObject->GetTransform();
  actor.lastPosition = t.Position();
  actor.lastRotation = t.Rotation();
  actor.colliderLayers = LayerBit(collider.Object().Layer());
  AddToWorld(actor);
}

void PhysicsWorldInternals::DetachCollider(Collider& collider, bool sendExits) {
  if (!collider.actor) return;
  // Exits go out first, while the collider still points to its actor.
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
  // The owner lives on, so its ignore list and its triggers list must let go of this trigger
  // before DeleteActor recycles it.
  if (actor.owner) {
    if (actor.owner->object)
      actor.owner->object->setIgnoreCollisionCheck(actor.object.get(), false);
    std::erase(actor.owner->triggers, &actor);
  }
  DeleteActor(actor);
}

void PhysicsWorldInternals::RemoveBody(RigidBody& body) {
  // The body must have an actor. Exits are sent for all its colliders before any link is cut, and
  // during scene teardown they are suppressed.
  PhysicsActor& actor = *body.actor;
  const bool quiet = scene.IsTearingDown();
  for (std::size_t i = 0; i < actor.children.size(); ++i) SendExitsFor(*actor.children[i], !quiet);
  for (std::size_t i = 0; i < actor.triggers.size(); ++i)
    SendExitsFor(*actor.triggers[i]->collider, !quiet);
  while (!actor.joints.empty()) DestroyJoint(*actor.joints.back(), !quiet);
  // The joints had to go first, since Bullet constraints refer to the bodies they connect.
  RemoveFromWorld(actor);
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
  // Triggers own actors that depend on this body's pose, so those are deleted, while solid
  // children merely lose their link. DeleteActor doesn't touch the owner's triggers list, which is
  // why it can be walked here and cleared afterwards.
  for (PhysicsActor* trigger : actor.triggers) {
    Collider& c = *trigger->collider;
    release(c);
    DeleteActor(*trigger);
  }
  actor.triggers.clear();
  for (Collider* c : actor.children) release(*c);
  actor.children.clear();
  std::erase(bodyOrder, &actor);
  // Otherwise the next flush would rebuild an actor that has been recycled.
  if (actor.dirty) std::erase(dirtyBodies, &actor);
  body.actor = nullptr;
  DeleteActor(actor);
}

// Shape, mass and pose of a body from its current colliders and settings.
void PhysicsWorldInternals::Rebuild(PhysicsActor& actor) {
  RigidBody& body = *actor.body;
  // Kept to find out at the end whether the Bullet frame has moved inside the object, which makes
  // existing joints invalid.
  const btTransform oldToBullet = actor.toBullet;
  // The body stays out of the world while its shape changes, because Bullet's bounds and cached
  // contacts belong to the old shape. Adding it again at the end creates fresh ones.
  RemoveFromWorld(actor);
  SceneObject& object = body.Object();
  for (std::size_t i = 0; i < actor.children.size(); ++i) {
    Collider& c = *actor.children[i];
    // Children enter the compound in this same order, so the index also names the compound's child
    // shape.
    c.childIndex = static_cast<int>(i);
    if (!c.shape) BuildShape(c);
  }
  btCollisionShape* shape = nullptr;
  // The Bullet object still points at the old compound, so it must live until the new shape is set
  // further down.
  std::unique_ptr<btCompoundShape> oldCompound = std::move(actor.compound);
  if (actor.children.empty()) {
    // Bullet needs a shape even for a body without colliders. This empty one is kept for later
    // rebuilds, and ApplyBodySettings switches contact response off for such a body.
    if (!actor.emptyShape) actor.emptyShape = std::make_unique<btCompoundShape>(false, 0);
    shape = actor.emptyShape.get();
    actor.usesCompound = true;
    actor.toBullet = btTransform::getIdentity();
  } else if (actor.children.size() == 1) {
    // One convex shape as the body itself: swept collision works only on convex bodies.
    Collider& c = *actor.children[0];
    shape = c.shape->shape.get();
    actor.usesCompound = false;
    // The Bullet frame is the collider's own frame, rotation included, which puts the centre of
    // mass at the middle of the shape.
    actor.toBullet = LocalFrame(c, object);
  } else {
    const std::size_t n = actor.children.size();
    // The centre of mass is the average of the shape centres weighted by volume. Volume 1 at x = 0
    // and volume 3 at x = 4 give 12 / 4 = 3.
    glm::vec3 weighted(0.f);
    float total = 0;
    for (Collider* c : actor.children) {
      btTransform local = LocalFrame(*c, object);
      weighted += ToGlm(local.getOrigin()) * c->shape->volume;
      total += c->shape->volume;
    }
    glm::vec3 com = weighted / std::max(total, 1e-9f);
    // With practically no volume the weights mean nothing, so the plain average of the centres is
    // used.
    if (total <= 1e-9f) {
      com = glm::vec3(0.f);
      for (Collider* c : actor.children) com += ToGlm(LocalFrame(*c, object).getOrigin());
      com /= static_cast<float>(n);
    }
    actor.compound = std::make_unique<btCompoundShape>(n > 4, static_cast<int>(n));
    // Bullet takes a body's origin as its centre of mass, so the children move back by that
    // amount: in the example above they land at -3 and 1. toBullet adds the offset again when the
    // pose is computed.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (Collider* c : actor.children)
      actor.compound->addChildShape(shift * LocalFrame(*c, object), c->shape->shape.get());
    shape = actor.compound.get();
    actor.usesCompound = true;
    actor.toBullet = btTransform(btQuaternion::getIdentity(), ToBt(com));
  }
  // Bullet keeps friction and bounce per object, so the first child's material counts for the
  // whole body.
  actor.material = actor.children.empty() ? PhysicsMaterial{} : actor.children[0]->material;
  const btTransform pose = ObjectPose(object) * actor.toBullet;
  if (!actor.object) {
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, shape);
    info.m_startWorldTransform = pose;
    actor.object = std::make_unique<btRigidBody>(info);
    actor.object->setUserPointer(&actor);
    actor.object->setUserIndex(kActorTag);
  } else {
    // The Bullet object is kept across rebuilds, and with it the body's velocity and the pointers
    // others hold to it.
    actor.object->setCollisionShape(shape);
    actor.object->setWorldTransform(pose);
  }
  // Bullet derives a kinematic body's velocity from the difference between these two transforms,
  // so leaving the old one would turn the new pose into a burst of speed.
  actor.object->setInterpolationWorldTransform(pose);
  actor.object->setUserIndex2(body.collisionGroup);
  oldCompound.reset();
  for (PhysicsActor* trigger : actor.triggers) {  // a body never touches its own triggers
    trigger->object->setIgnoreCollisionCheck(actor.object.get(), true);
    actor.object->setIgnoreCollisionCheck(trigger->object.get(), true);
  }
  std::erase_if(body.ignored, [](const Ref<RigidBody>& r) { return !r; });
  for (const Ref<RigidBody>& other : body.ignored) {
    if (!other->actor || !other->actor->object) continue;
    actor.object->setIgnoreCollisionCheck(other->actor->object.get(), true);
    other->actor->object->setIgnoreCollisionCheck(actor.object.get(), true);
  }
  const Transform& t = object.GetTransform();
  actor.lastPosition = t.Position();
  actor.lastRotation = t.Rotation();
  actor.colliderLayers = 0;
  for (Collider* c : actor.children) actor.colliderLayers |= LayerBit(c->Object().Layer());
  // This must follow the choice of shape and material, because inertia is computed from the shape
  // and sweeping depends on usesCompound.
  ApplyBodySettings(actor);
  // Velocities requested before the Bullet object existed are applied once, on the first build. A
  // kinematic body drops them.
  if (actor.fresh) {
    actor.fresh = false;
    if (!body.kinematic) {
      actor.object->setLinearVelocity(ToBt(body.pendingVelocity));
      actor.object->setAngularVelocity(ToBt(body.pendingAngularVelocity));
    }
    body.pendingVelocity = glm::vec3(0.f);
    body.pendingAngularVelocity = glm::vec3(0.f);
  }
  // Added after the settings because Bullet looks at the static flag and the gravity flag at
  // insertion.
  AddToWorld(actor);
  // Joint frames sit in the Bullet frame, which moves with the centre of mass.
  if (!(actor.toBullet == oldToBullet))
    for (std::size_t i = actor.joints.size(); i-- > 0;) DestroyJoint(*actor.joints[i], true);
}

void PhysicsWorldInternals::ApplyBodySettings(PhysicsActor& actor) {
  // Callers may change settings before the first build.
  if (!actor.object) return;  // built at the next flush with these settings
  RigidBody& body = *actor.body;
  btRigidBody& o = *actor.object;
  // These three flags are worked out again from scratch, so switching kinematic off leaves no
  // trace, while other flags on the object are kept.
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
    // Without colliders the inertia stays zero, which Bullet treats as infinite: forces move the
    // body but torques don't turn it.
    if (!actor.children.empty()) o.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
    o.setMassProps(body.mass, inertia);
    // The forced call is needed because Bullet's ordinary setter refuses to leave
    // DISABLE_DEACTIVATION. It also wakes a sleeping body.
    o.forceActivationState(body.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    o.setDeactivationTime(0);
  }
  // setMassProps changes the local inertia alone; the world-space tensor has to be derived from it
  // again.
  o.updateInertiaTensor();
  if (!body.useGravity || body.kinematic) {
    // Without the flag, Bullet would overwrite the zero gravity with the world's when the body is
    // added.
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  } else {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(world.getGravity());
  }
  o.setDamping(DampingFor(body.drag, lastDt), DampingFor(body.angularDrag, lastDt));
  const AxisLock& p = body.freezePosition;
  const AxisLock& r = body.freezeRotation;
  // A factor of 0 cancels motion along that world axis: freezing Y gives (1, 0, 1).
  o.setLinearFactor(btVector3(p.X ? 0 : 1, p.Y ? 0 : 1, p.Z ? 0 : 1));
  o.setAngularFactor(btVector3(r.X ? 0 : 1, r.Y ? 0 : 1, r.Z ? 0 : 1));
  if (body.continuous && !actor.usesCompound) {
    btVector3 center;
    btScalar radius = 0;
    o.getCollisionShape()->getBoundingSphere(center, radius);
    // Bullet sweeps the body when it moves further than the threshold in one step. With a bounding
    // radius of 0.5, moves beyond 0.5 are swept with a sphere of 0.25; a threshold of 0 turns
    // sweeping off.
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

}  // namespace sj
