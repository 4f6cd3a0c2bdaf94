// LevelPartBehaviour: one arena part of a level. Its boxers follow its start, completion and
// destruction; the player and the punching traps ask it for the enemy to aim at. For now it
// carries the events and the target query; the roster of enemies, crowds and checkpoints and
// the part's win check land with level composition.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class PlayerBehaviour;

class LevelPartBehaviour : public Component {
 public:
  LevelPartBehaviour();

  Event<> OnPartComplete;   // once, when the part is cleared
  Event<> OnPartStart;      // when the part is activated
  Event<> OnPartDestroyed;  // when this component is destroyed

  // The player boxer of this part.
  Ref<PlayerBehaviour> Player;

  // What the part's enemies offer as aim points (their heads); the enemy roster fills this in.
  void AddTarget(Transform& target);
  void RemoveTarget(Transform& target);

  // The aim point nearest to `from` (where the one who aims stands); null when the part has
  // none left.
  Transform* GetClosestTarget(const glm::vec3& from) const;

  void OnDestroyed() override;

 private:
  std::vector<Ref<SceneObject>> targets;
};

}  // namespace sj
