// EnemyBehaviour: the brain of an enemy boxer. It sets the boxer up for its level, owns its
// planner agent's goal and five world-state flags (a reacted punch of the player means "dodge",
// its own tiredness "rest"), walks the boxer to each action's area as the agent's motion resolver,
// keeps the danger points where the player's glove is heading and, with the extended AI, backs
// away from arena edges. Every move of its own is steered over safe floor (ArenaFloorMap). Its
// five actions (hit, dodge, backflip, rest, keep close) sit beside it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "game/enemies/arena_floor_map.h"
#include "game/enemies/boxer_state_name.h"
#include "game/enemies/danger_point.h"
#include "game/utilities/generative.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/planner/motion_resolver.h"
#include "platform/planner/plan_listener.h"

namespace sj {

class BoxerBehaviour;
class BoxerHealthBehaviour;
class Collider;
class LevelPart;
class MovementBehaviour;
class PlannerAgent;
class RadialGroundSensor;

// Rules:
// - The boxer hub's CanHitPlayer is the gate of the hit action: the brain opens it when created,
//   closes it at Initialize in levels with checkpoints, and the player opens it on the enemy it
//   aims at. In levels with checkpoints the brain also stands switched off (brain and agent)
//   until the player aims at it: an enemy further down the road waits for the player.
// - Paused (edge avoidance only) means the agent's goal is withdrawn; the agent then runs any one
//   usable action as a plan. A reacted punch or the end of the retreat gives the goal back.
// - requirePlanChange is raised by a pause and by a reacted punch and cleared by the next plan
//   found or failed search; while up, the walk to an area, a rest (and, with the extended AI, a
//   hit) give up at once.
// - A dead enemy's agent stops (its plan is dropped); a revive starts it again.
// - A target whose boxer has died counts as no target: nothing aims at it.
// - Every move of the enemy's own (the walk to an area, a dodge, a rest's wander, an edge
//   retreat) goes through SetMovingDirection and is steered again every frame while it walks: it
//   heads for its point only while the step ahead is safe (ArenaFloorMap::IsSafeStep), else turns
//   up to 90 degrees either way to a safe step, else stands. The walk to an area follows the
//   floor map's way round gaps, found again every WAY_REPLAN_SECONDS; where nothing reachable is
//   nearer the area, the enemy waits.
// - Only a player's punch landing within REACTION_DISTANCE of the enemy's body can be reacted to.
// - While its searches find no plan (out of the camera's view before its first hit, say), an
//   enemy with a target closes in on it, to CLOSE_IN_DISTANCE, rather than stand: nobody keeps
//   its distance for good. A plan found, a fallen target, its own death or the level's end stop
//   it.
class EnemyBehaviour : public Component, public MotionResolver, public PlanListener {
 public:
  static constexpr float DANGER_POINT_SPACING = 0.5833333f;
  static constexpr float DANGER_POINT_DURATION = 1.6f;
  static constexpr float DANGER_POINT_RADIUS = 0.7f;
  static constexpr float REST_STAMINA = 0.1f;       // below it the enemy needs a rest
  static constexpr float ARRIVAL_SHARE = 0.8f;      // of a finite range limit
  static constexpr float EDGE_RETREAT_DISTANCE = 2.f;
  static constexpr float GROUND_SENSOR_RADIUS = 3.f;
  static constexpr float GROUND_SENSOR_RAY_LENGTH = 1.f;
  static constexpr int GROUND_SENSOR_PROBES = 18;
  static constexpr float REACTION_DISTANCE = 3.f;
  static constexpr float STEP_LOOK_AHEAD = 0.8f;      // how far ahead a walk checks its footing
  static constexpr float MIN_STEP_LOOK_AHEAD = 0.3f;
  static constexpr float STEER_ARRIVAL = 0.05f;       // a walk this near its point stands
  static constexpr float WAY_REPLAN_SECONDS = 0.25f;
  static constexpr float WAY_POINT_ARRIVAL = 0.2f;    // nearer its way point, the walk looks again
  static constexpr float CLOSE_IN_DISTANCE = 2.f;     // m from the target a planless enemy stops
  // The player's running win rate, as the level difficulty manager stores it.
  static constexpr const char* WIN_RATE_TRAIL_KEY = "WinRateTrail";

  // Set on the component.
  BoxerStateName GoalState = BoxerStateName::HitPerformed;
  Ref<::sj::BoxerBehaviour> boxerBehaviour;
  Transform* bodyTransform = nullptr;  // lives with the boxer; null = this object's transform
  Ref<PlannerAgent> goapAgent;
  float stamina = 0.f;
  FloatGenerative avoidEdgeTimer = FloatGenerative::Between(0.6f, 1.2f);
  FloatGenerative avoidEdgeIntervalTimer = FloatGenerative::Between(2.6f, 4.2f);
  float speed = 1.5f;
  float damageMultiplier = 1.f;
  float knockbackMultiplier = 1.f;
  glm::vec2 staminaLossRange{0.5f, 1.f};
  float staminaRecoverLerpStep = 0.01f;
  float hitDetectionChance = 0.5f;

  EnemyBehaviour();
  ~EnemyBehaviour() override;

  // Binds the enemy to its arena part: boxer, level strength, target, the checkpoint gate.
  void Initialize(LevelPart& levelPart);
  // Health and glove damage for the level the part stands in (and at every upgrade).
  void SetupBoxerBasedOnCurrentLevel();
  // Switches the brain and its agent on or off (off: it stands where it is).
  void SwitchBrain(bool on);

  // The player's head while its boxer lives; null otherwise.
  Transform* Target() const;
  Transform* BodyTransform() const;
  glm::vec3 BodyPosition() const;
  // The boxer's feet (its mover's root) and the way it faces; the body's without a mover.
  glm::vec3 FeetPosition() const;
  glm::vec3 Facing() const;
  // Whether the enemy may walk straight from where it stands to `to` (ArenaFloorMap's rule).
  bool IsSafeStep(const glm::vec3& to) const;
  // The farthest point of the straight way to `to` that the enemy may walk to.
  glm::vec3 SafeStepEnd(const glm::vec3& to) const;
  const std::vector<DangerPoint>& DangerPoints() const { return dangerPoints; }
  bool RequirePlanChange() const { return requirePlanChange; }
  ::sj::BoxerBehaviour* BoxerBehaviour() const { return boxerBehaviour.Get(); }
  PlannerAgent* Agent() const { return goapAgent.Get(); }
  ::sj::LevelPart* LevelPart() const { return levelPartBehaviour.Get(); }
  bool IsGoapPaused() const { return goapPaused; }
  // Walking up to the target while no plan is found.
  bool IsClosingIn() const { return closingIn; }
  bool IsMoving() const { return isMoving; }
  bool CanHitPlayer() const;
  void SetCanHitPlayer(bool value);
  // The extended-AI switch (off without its manager) and the player's stored win rate.
  bool UsesExtendedAI() const;
  float WinRate() const;
  // Whether the position lies inside any danger point.
  bool IsInDangerZone(const glm::vec3& position) const;

  // For the actions.
  void SetMovingDirection(const glm::vec3& targetPosition);
  void EnableMoving(bool value);
  void PauseGoap();
  void ReleaseGoap();
  // The world-state flag as the agent holds it (false without an agent).
  bool GetState(BoxerStateName name) const;
  void SetState(BoxerStateName name, bool value);

  // Reacts to a player's glove launched toward `landing` (the reaction chance decides).
  void HandlePlayerGloveLaunched(const glm::vec3& landing);

  ActionResult MoveAgentToActionArea(PlannerAction& nextAction) override;
  void OnPlanFound(const WorldState& goal, PlanView plan) override;
  void OnPlanSearchFailed(const WorldState& goal) override;
  void OnPlanFinished() override {}

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void SetUpBoxer();
  void SetUpAgent();
  void Steer();
  void WalkToward(const glm::vec3& area, float reach);
  void CloseIn();
  void StopClosingIn();
  bool IsLevelPlaying() const;
  const Collider* OwnCapsule() const;
  ArenaFloorMap& FloorMap() const;
  void AddGoal();
  void AddDangerPoints(const glm::vec3& landing);
  void CountDownDangerPoints(float deltaTime);
  void AvoidEdges(float deltaTime);
  void HandleOwnGloveLaunched();
  void HandleDied();
  void HandleRevived();
  MovementBehaviour* Movement() const;
  BoxerHealthBehaviour* Health() const;

  bool isMoving = false;
  bool requirePlanChange = false;
  bool goapPaused = false;
  bool closingIn = false;
  // Where the current move heads, the frame it was last steered in, and the walk's way.
  glm::vec3 steerTarget{0.f};
  bool hasSteerTarget = false;
  long long steeredFrame = -1;
  ArenaFloorMap::Way way;
  glm::vec3 wayGoal{0.f};
  double wayFoundAt = -1.0;
  // What is left of the current edge retreat and of the spacing before the next one (drawn
  // from avoidEdgeTimer and avoidEdgeIntervalTimer).
  float edgeRetreatLeft = 0.f;
  float intervalLeft = 0.f;
  Ref<SceneObject> target;
  Ref<BoxerHealthBehaviour> targetHealth;
  std::vector<DangerPoint> dangerPoints;
  Ref<::sj::LevelPart> levelPartBehaviour;
  std::unique_ptr<RadialGroundSensor> radialGroundSensor;

  PlanSubscriptions planSubscriptions;
  Subscription upgradeSubscription;
  Subscription ownGloveSubscription;
  Subscription playerGloveSubscription;
  Subscription diedSubscription;
  Subscription revivedSubscription;
};

}  // namespace sj
