/*
 * Turns one touch by an object on a glove layer into a burst of loose shards. OnCreated collects
 * the shard bodies, OnContact filters touches and hands the blow's position to Break, and Break
 * runs Release on each shard before destroying the pane. The broken flag makes this a one-time
 * path, whether Break is reached by contact or called directly.
 */
#include "game/arena/destructible_glass.h"

#include <glm/geometric.hpp>

#include "platform/animation/tween_factory.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/rigid_body.h"

namespace sj {

// With force 5 and radius 10, a body 4 away gets 5 * (1 - 0.4) = 3, directed away from the centre.
// The 1e-5 test avoids dividing by a near-zero distance.
glm::vec3 ExplosionImpulse(float force, const glm::vec3& centre, float radius,
                           const glm::vec3& at) {
  const glm::vec3 away = at - centre;
  const float distance = glm::length(away);
  if (radius <= 0.f || distance >= radius) return glm::vec3(0.f);
  const glm::vec3 direction = distance > 1e-5f ? away / distance : glm::vec3(0.f, 1.f, 0.f);
  return direction * (force * (1.f - distance / radius));
}

void DestructibleGlass::OnCreated() {
  std::vector<RigidBody*> bodies;
  Object().GetComponentsInChildren<RigidBody>(bodies, true);
  glassPieces.clear();
  for (RigidBody* body : bodies)
    if (&body->Object() != &Object()) glassPieces.emplace_back(body);
}

void DestructibleGlass::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter || !contact.Other) return;
  const SceneObject& other = contact.Other->Object();
  if (!(glovesLayerMask & LayerBit(other.Layer()))) return;
  // The log names the object that carries the body when there is one, since the collider may sit
  // on a child of it; the layer test and the blow's position still use the collider's own object.
  const SceneObject* named = &other;
  if (const RigidBody* body = contact.OtherBody) named = &body->Object();
  Break(other.GetTransform().Position(), named->Name());
}

void DestructibleGlass::Break(const glm::vec3& from, std::string_view by) {
  if (broken) return;
  // Set before any shard is released, so another contact or call arriving later finds the pane
  // already broken.
  broken = true;
  int shards = 0;
  for (const Ref<RigidBody>& piece : glassPieces)
    if (RigidBody* shard = piece.Get()) {
      Release(*shard, from);
      ++shards;
    }
  GetLog().Info(Concat("Glass broken: ", Object().Name(), " by ", by, " (", shards, " shards)"));
  GetScene().Destroy(Object());
}

void DestructibleGlass::Release(RigidBody& shard, const glm::vec3& from) {
  SceneObject& object = shard.Object();
  object.SetActive(true);
  shard.SetKinematic(false);
  // The shard must leave the pane before Break destroys it, or it would go with its parent.
  object.GetTransform().SetParent(GetTransform().Parent(), true);
  shard.AddImpulse(
      ExplosionImpulse(destructionForce, from, EXPLOSION_RADIUS, object.GetTransform().Position()));
  Scene& scene = GetScene();
  // The tween ends 2.5 s after the break, when the pane is long gone, so the callback captures the
  // scene and a Ref to the shard instead of this component. The Ref gives null if something else
  // destroyed the shard first.
  TweenScale(object.GetTransform(), 0.f, SHARD_SHRINK_TIME)
      .SetDelay(SHARD_LIFETIME)
      .OnComplete([&scene, piece = Ref<SceneObject>(&object)] {
        if (SceneObject* gone = piece.Get()) scene.Destroy(*gone);
      });
  for (Collider* collider : object.GetComponentsInChildren<Collider>(true))
    collider->SetEnabled(true);
}

}  // namespace sj
