// LevelPart: what a boxer, the player and the punching traps know of the arena part they stand
// in: its start, completion and destruction, and where to aim. The level parts of a generated
// level (levels/) and the hand-made parts of the sandbox and tests derive from it.
#pragma once

#include <glm/vec3.hpp>
#include <span>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class PlayerBehaviour;
class SimpleEnemyBehaviour;

class LevelPart : public Component {
 public:
  LevelPart() {
    // One empty handler each, so raising never meets an empty list.
    OnPartComplete.Subscribe([] {});
    OnPartStart.Subscribe([] {});
    OnPartDestroyed.Subscribe([] {});
  }

  Event<> OnPartComplete;   // once, when the part is cleared
  Event<> OnPartStart;      // when the part is activated
  Event<> OnPartDestroyed;  // when this component is destroyed

  // The player boxer of this part.
  Ref<PlayerBehaviour> Player;

  // The queries measure straight-line distances from `from`: the player passes where its body
  // is (its pelvis), a trap where the player's body is. Each gives null when there is nothing.
  // The point to punch: the nearest enemy's head, or else a crowd enemy's hit point.
  virtual Transform* GetClosestTarget(const glm::vec3& /*from*/) const { return nullptr; }
  // The nearest checkpoint not reached yet.
  virtual Transform* GetClosestCheckpoint(const glm::vec3& /*from*/) const { return nullptr; }
  // The scene object of the nearest enemy boxer (crowd enemies are not boxers).
  virtual SceneObject* GetClosestEnemy(const glm::vec3& /*from*/) const { return nullptr; }
  // The player aims at `enemy` (an object GetClosestEnemy gave) in a level with checkpoints,
  // where enemies stand still until then: its brain starts thinking.
  virtual void SwitchOnEnemyBrain(SceneObject& /*enemy*/) {}

  // Crowd enemies (enemies/crowds/) still standing in the part, in the order they were found.
  virtual std::span<const Ref<SimpleEnemyBehaviour>> GetSimpleBoxers() const { return {}; }
  // A crowd enemy that fell reports itself; one the part does not hold changes nothing.
  virtual void RemoveSimpleBoxer(SimpleEnemyBehaviour& /*enemy*/) {}
  // Whether an enemy boxer of the part still stands (the crowd hurries once none does).
  virtual bool HasEnemyBoxers() const { return false; }

  // The part's piñata has burst; a piñata part wins its level on it.
  virtual void OnPinataDestroyed() {}

  void OnDestroyed() override { OnPartDestroyed.Raise(); }
};

}  // namespace sj
