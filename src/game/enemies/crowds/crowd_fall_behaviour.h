// CrowdFallBehaviour: how a crowd figure goes down. While it stands the figure is one capsule on
// its movement controller; when it falls that capsule is switched off and its body (Model) becomes
// one tumbling box of its own, thrown along the knock and tipped over it. Nothing of it is made
// before the fall, so a standing crowd costs one body per figure.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class CharacterMover;
class MovementController;
class RigidBody;

// Rules:
// - Begin(carried) happens once: the mover's body leaves the world, its controller stops, and
//   Model gets a box body of BodySize and Mass on the "Dead" layer carrying `carried` velocity.
// - Knock(direction, power) adds SpeedPerPower x power along the ground part of `direction`, Lift
//   upward and a spin of Spin radians per second that tips the body over toward the knock.
// - The tumble rests after RestSeconds (it stops and sleeps), so fallen figures cost nothing.
class CrowdFallBehaviour : public Component {
 public:
  // Set on the template.
  Ref<SceneObject> Model;  // the figure's visible body, under the figure
  Ref<CharacterMover> Mover;
  Ref<sj::MovementController> MovementController;
  glm::vec3 BodySize{0.5f, 1.5f, 0.4f};  // the tumbling box, its centre on Model's origin
  glm::vec3 BodyCentre{0.f, 0.75f, 0.f};  // from Model's origin
  float Mass = 20.f;
  float SpeedPerPower = 1.6f;  // metres per second per unit of knock power
  float MaxSpeed = 12.f;
  float Lift = 1.5f;  // metres per second upward with every knock
  float Spin = 7.f;   // radians per second about the axis the knock tips it over
  float Drag = 0.6f;
  float RestSeconds = 4.f;

  bool HasBegun() const { return body.Get() != nullptr; }
  RigidBody* Body() const { return body.Get(); }

  void Begin(const glm::vec3& carried);
  void Knock(const glm::vec3& direction, float power);

 private:
  Routine Rest();

  Ref<RigidBody> body;
};

}  // namespace sj
