// Contact and trigger reports: collected from Bullet's manifolds after a step, diffed against the
// last step's pairs, and delivered to the components of both sides.
#include "platform/physics/physics_contacts.h"

#include <algorithm>

#include "platform/physics/physics_world_internal.h"

namespace sj {

using namespace physics_detail;

// ================================================================================================
// Contacts: collected from the manifolds after a step, diffed against the last step, delivered
// ================================================================================================
SceneObject& ContactEvent::OtherObject() const { return Other->Object(); }
SceneObject& TriggerEvent::OtherObject() const { return Other->Object(); }

// Fills current with one record per pair of touching colliders, sorted by key, which is the form
// DiffAndDeliver needs to walk it beside previous. An actor can have several colliders behind one
// manifold, so each point is mapped to its own two colliders, and a run of points on the same two
// shares a record.
void PhysicsWorldInternals::CollectContacts() {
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
      // The pair is remembered before the layer test, so when the matrix refuses it, record stays
      // null and the rest of its run is skipped without asking again.
      if (c0 != last0 || c1 != last1) {
        last0 = c0;
        last1 = c1;
        record = nullptr;
        if (!(Row(c0->Object().Layer()) & LayerBit(c1->Object().Layer()))) continue;
        // Side a is the collider with the lower id, whichever way round Bullet holds them: ids 7
        // and 3 give a = 3 and b = 7, with the actors exchanged to match.
        swapped = c1->id < c0->id;
        // This reference is good only until the next emplace_back, which may move the records;
        // record is therefore reset whenever the collider pair changes.
        PairRecord& r = current.emplace_back();
        r.key = PairKey(*c0, *c1);
        r.a = swapped ? c1 : c0;
        r.b = swapped ? c0 : c1;
        r.actorA = swapped ? a1 : a0;
        r.actorB = swapped ? a0 : a1;
        r.trigger = trigger;
        record = &r;
      }
      if (!record) continue;
      const float impulse = asleep || trigger ? 0.f : point.getAppliedImpulse();
      const glm::vec3 normal0 = ToGlm(point.m_normalWorldOnB);  // from body 1 toward body 0
      // With normal0 (0, 1, 0), an impulse of 3 and swapped set, normalA is (0, -1, 0) and
      // impulseOnA gains (0, -3, 0). The sum also takes points that no longer fit in the record's
      // array.
      const glm::vec3 normalA = swapped ? -normal0 : normal0;
      record->impulseOnA += normalA * impulse;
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
  // Compacts in place, with kept counting the finished records: keys 4, 4, 9 fold the second 4
  // into slot 0, move 9 to slot 1 and shrink the list to two. Comparing with the last kept record
  // is enough only because the list is sorted.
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

// Walks both sorted lists together and queues phase 0 (Enter), 1 (Stay) or 2 (Exit). With previous
// keys 2, 5 and current keys 5, 9 it queues Exit for 2, Stay for 5 if ReportStay is on, and Enter
// for 9.
void PhysicsWorldInternals::DiffAndDeliver() {
  events.clear();
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < previous.size()) {
    if (j == previous.size() || (i < current.size() && current[i].key < previous[j].key)) {
      current[i].announced = true;
      events.push_back({0, current[i]});
      ++i;
    } else if (i == current.size() || previous[j].key < current[i].key) {
      if (previous[j].announced) events.push_back({2, previous[j]});
      ++j;
    } else {
      // A pair whose Enter was withheld last time is still unannounced, so if it goes on touching
      // it gets its Enter now instead of a Stay.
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
  // The new list must be in previous before any handler runs, because Unannounce and SendExitsFor
  // edit that one. The events hold copies of the records, so such edits don't disturb the loop
  // below.
  previous.swap(current);
  current.clear();
  ++busy;
  for (const PendingEvent& e : events) {
    // Tested at delivery, not when queued, since an earlier handler in this same loop may have set
    // a collider leaving.
    if (e.record.a->leaving || e.record.b->leaving) {
      if (e.phase == 0) Unannounce(e.record.key);  // its Exit is not owed either
      continue;
    }
    Deliver(e.record, e.phase);
  }
  --busy;
  Settle();
}

// The binary search relies on previous being sorted by key. Not finding the key is normal:
// SendExitsFor may have erased the pair already.
void PhysicsWorldInternals::Unannounce(std::uint64_t key) {
  auto it = std::lower_bound(previous.begin(), previous.end(), key,
                             [](const PairRecord& r, std::uint64_t k) { return r.key < k; });
  if (it != previous.end() && it->key == key) it->announced = false;
}

// Exits for every pair the collider is in, sent before it leaves the world.
void PhysicsWorldInternals::SendExitsFor(const Collider& collider, bool deliver) {
  exitScratch.clear();
  // The pairs are taken out of previous before any handler runs, so the next diff can't report
  // their Exit a second time. Pairs never announced, or all of them when deliver is false, go
  // silently.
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
  // The list is indexed afresh each time because a handler that adds a component may move its
  // storage. The enabled test comes just before the call, so a component switched off by an
  // earlier handler is passed over.
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = object.Components()[i].get();
    if (c->IsActiveAndEnabled()) (c->*Callback)(event);
  }
}

// An actor that isn't a body itself takes the velocity of its owner; without an owner it counts as
// standing still.
glm::vec3 VelocityBefore(const PhysicsActor& actor) {
  if (actor.kind == ActorKind::Body) return actor.velocityBefore;
  return actor.owner ? actor.owner->velocityBefore : glm::vec3(0.f);
}

}  // namespace

// Both sides hear of the pair, side a first, through separate events built from the same record.
void PhysicsWorldInternals::Deliver(const PairRecord& record, int phase) {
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

void PhysicsWorldInternals::DeliverContact(const PairRecord& record, ContactPhase phase,
                                           bool sideA) {
  ContactEvent e;
  e.Phase = phase;
  const PhysicsActor& self = sideA ? *record.actorA : *record.actorB;
  const PhysicsActor& other = sideA ? *record.actorB : *record.actorA;
  e.ThisCollider = sideA ? record.a : record.b;
  e.Other = sideA ? record.b : record.a;
  e.ThisBody = self.OwningBody();
  e.OtherBody = other.OwningBody();
  e.RelativeVelocity = VelocityBefore(self) - VelocityBefore(other);
  if (phase != ContactPhase::Exit) {
    // The record is kept from side a's view, so side b gets it mirrored: an impulseOnA of (0, 5,
    // 0) reaches b as (0, -5, 0), and the magnitude stays 5. An Exit skips this and keeps the
    // event's zero defaults.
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
  // A body on the collider's own object was already reached by the call above; without this test
  // its components would get the event twice.
  if (e.ThisBody && &e.ThisBody->Object() != &object)
    SendTo<ContactEvent, &Component::OnContact>(e.ThisBody->Object(), e);
}

void PhysicsWorldInternals::DeliverTrigger(const PairRecord& record, TriggerPhase phase,
                                           bool sideA) {
  TriggerEvent e;
  e.Phase = phase;
  e.ThisCollider = sideA ? record.a : record.b;
  e.Other = sideA ? record.b : record.a;
  const PhysicsActor& self = sideA ? *record.actorA : *record.actorB;
  const PhysicsActor& other = sideA ? *record.actorB : *record.actorA;
  e.OtherBody = other.OwningBody();
  SceneObject& object = e.ThisCollider->Object();
  SendTo<TriggerEvent, &Component::OnTriggerContact>(object, e);
  // TriggerEvent has no field for this side's body, so it is looked up here just to pass the event
  // on to the body's object.
  RigidBody* body = self.OwningBody();
  if (body && &body->Object() != &object)
    SendTo<TriggerEvent, &Component::OnTriggerContact>(body->Object(), e);
}

}  // namespace sj
