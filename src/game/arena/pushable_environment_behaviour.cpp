/*
 * Moves a prop between two layers by contact and speed. OnContact reacts at once to a glove, while
 * OnFrame checks the body's speed each frame and does nothing when the object has no body.
 */
#include "game/arena/pushable_environment_behaviour.h"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_contacts.h"
#include "platform/physics/rigid_body.h"

namespace sj {

void PushableEnvironmentBehaviour::OnCreated() { thisBody = GetComponent<RigidBody>(); }

void PushableEnvironmentBehaviour::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter || !contact.Other) return;
  if (glovesLayerMask & LayerBit(contact.Other->Object().Layer()))
    Object().SetLayer(environmentLayer);
}

void PushableEnvironmentBehaviour::OnFrame() {
  if (!thisBody) return;
  const float speed = glm::length(thisBody->Velocity());
  // The gap between the two speeds stops the layer from flickering: at speed 2 a prop stays on
  // whichever layer it has, since 2 is neither below 0.5 nor above 4.5.
  if (Object().Layer() == environmentLayer) {
    if (speed < REST_SPEED) Object().SetLayer(pushableLayer);
  } else if (speed > FLYING_SPEED) {
    Object().SetLayer(environmentLayer);
  }
}

}  // namespace sj
