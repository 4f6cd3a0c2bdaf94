#include "game/enemies/crowds/crowd_fall_behaviour.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/boxers/movement_controller.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace sj {
namespace {

constexpr float kRestSpeed = 0.3f;       // slower than this the tumble is over
constexpr float kLostHeight = -30.f;     // a figure that fell this far is out of the world
constexpr float kRestCheckSeconds = 1.f;

}  // namespace

void CrowdFallBehaviour::Begin(const glm::vec3& carried) {
  SceneObject* model = Model.Get();
  if (HasBegun() || !model) return;
  if (sj::MovementController* controller = MovementController.Get()) {
    controller->StopMoving();
    controller->SetEnabled(false);
  }
  if (CharacterMover* mover = Mover.Get()) {
    mover->SetColliderEnabled(false);
    if (RigidBody* moverBody = mover->Body()) moverBody->SetEnabled(false);
  }
  model->SetLayer(GetScene().Layers().NameToLayer("Dead"));
  // The body first, so the box joins it rather than the mover's body above.
  RigidBody& made = model->AddComponent<RigidBody>();
  auto& box = model->AddComponent<BoxCollider>();
  box.SetSize(BodySize);
  box.SetCenter(BodyCentre);
  made.SetMass(Mass);
  made.SetDrag(Drag);
  made.SetAngularDrag(Drag);
  made.SetVelocity(carried);
  body = Ref<RigidBody>(&made);
  StartRoutine(Rest());
}

void CrowdFallBehaviour::Knock(const glm::vec3& direction, float power) {
  RigidBody* tumble = body.Get();
  if (!tumble) return;
  glm::vec3 ground(direction.x, 0.f, direction.z);
  const float length = glm::length(ground);
  ground = length > 1e-4f ? ground / length : glm::vec3(0.f);
  const float speed = std::min(SpeedPerPower * power, MaxSpeed);
  tumble->SetVelocity(tumble->Velocity() + ground * speed + glm::vec3(0.f, Lift, 0.f));
  // Tipping toward the knock: the head leads, about the axis across it.
  const glm::vec3 axis = glm::cross(glm::vec3(0.f, 1.f, 0.f), ground);
  tumble->SetAngularVelocity(tumble->AngularVelocity() + axis * Spin);
}

// Once the tumble has settled its body leaves the world; a figure that fell off is put away.
Routine CrowdFallBehaviour::Rest() {
  co_await WaitSeconds{RestSeconds};
  while (RigidBody* tumble = body.Get()) {
    if (tumble->GetTransform().Position().y < kLostHeight) {
      if (SceneObject* model = Model.Get()) model->SetActive(false);
      co_return;
    }
    if (glm::length(tumble->Velocity()) < kRestSpeed) {
      tumble->SetEnabled(false);
      co_return;
    }
    co_await WaitSeconds{kRestCheckSeconds};
  }
}

}  // namespace sj
