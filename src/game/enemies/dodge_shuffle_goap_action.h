// DodgeShuffleGoapAction: when the player's punch is coming, the enemy shuffles a short way to a
// spot clear of the danger points, over safe floor and, where it can, not away from the player.
// The spot is refreshed at every planning, chosen or not.
#pragma once

#include <glm/vec3.hpp>

#include "game/enemies/enemy_action.h"
#include "game/utilities/generative.h"

namespace sj {

class DodgeShuffleGoapAction : public EnemyAction {
 public:
  static constexpr float ARRIVAL_SHARE = 0.05f;  // of the drawn shuffle distance
  static constexpr int HEADING_ATTEMPTS = 8;  // toward the player first, then as many anywhere
  static constexpr float LEAST_TOWARD_TARGET = -0.5f;  // cosine: 120 degrees off the player at most
  static constexpr float SHORTEST_SHUFFLE = 0.3f;      // m: a shorter safe way is no dodge

  FloatGenerative actionLockDuration = FloatGenerative::Fixed(0.5f);
  FloatGenerative shuffleDistance = FloatGenerative::Fixed(1.f);

  const char* ActionName() const override { return "dodge"; }
  const glm::vec3& DodgePosition() const { return dodgePosition; }

  void OnCreated() override;
  bool CheckProceduralPrecondition(PlannerAgent& agent) override;
  void OnExecutionStart() override;
  ActionResult Execute(PlannerAgent& agent) override;

 private:
  void UpdateDodgePosition();
  float LargestShuffleDistance() const;

  glm::vec3 dodgePosition{0.f};
  double startTime = 0.0;
};

}  // namespace sj
