// BouncyBlock: a springy block of the arena that throws boxers back. A boxer that steps into its
// trigger is knocked back along the block's forward while the face pops out and settles; one
// that runs into the solid block is thrown harder. Sits on the moving face, under a base that
// faces the way it throws.
#pragma once

#include "platform/core/component.h"
#include "platform/core/layers.h"

namespace sj {

class SceneObject;

// Rules:
// - A reaction needs the other collider's layer in playerLayerMask and more than `cooldown`
//   seconds of game clock since collisionTime; it sets collisionTime to now.
// - Trigger entry: the face's local z tweens to `distance` in fowrardDuration s, then back to 0
//   in backwardDuration s; a boxer found in the other object's parents is knocked back along the
//   block's forward for 0.4 s at power 1.5.
// - Solid contact: the boxer is knocked back along the forward for 1.4 s at power 2.5, the face
//   stays put.
class BouncyBlock : public Component {
 public:
  static constexpr float TRIGGER_KNOCKBACK_TIME = 0.4f;
  static constexpr float TRIGGER_KNOCKBACK_POWER = 1.5f;
  static constexpr float SOLID_KNOCKBACK_TIME = 1.4f;
  static constexpr float SOLID_KNOCKBACK_POWER = 2.5f;

  // Set on the component.
  LayerMask playerLayerMask = 0;
  float distance = 1.f;
  float cooldown = 0.5f;
  float fowrardDuration = 0.25f;
  float backwardDuration = 1.f;

  void OnTriggerContact(const TriggerEvent& trigger) override;
  void OnContact(const ContactEvent& contact) override;

  float CollisionTime() const { return collisionTime; }

 private:
  // Whether `other` may set the block off now; if so the reaction's time is taken.
  bool React(const SceneObject& other);
  void PopOut();
  // Throws the boxer `other` belongs to; false when it belongs to none.
  bool KnockBack(const SceneObject& other, float time, float power);

  float collisionTime = 0.f;
};

}  // namespace sj
