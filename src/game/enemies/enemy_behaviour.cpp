#include "game/enemies/enemy_behaviour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "game/boxers/gloves/glove_properties_behaviour.h"
#include "game/boxers/gloves/gloves_controller.h"
#include "game/boxers/movement_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/boxers/radial_ground_sensor.h"
#include "game/boxers/ragdoll_behaviour.h"
#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/core/level_part.h"
#include "game/core/level_settings.h"
#include "game/economy/incremental_manager.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/economy/stored_value.h"
#include "game/player/player_behaviour.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/character_movement.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll.h"
#include "platform/planner/planner_action.h"
#include "platform/planner/planner_agent.h"

namespace sj {

namespace {
// Enough for every punch the player can have in the air within a danger point's lifetime, so
// reacting never allocates in play.
constexpr std::size_t kDangerPointCapacity = 40;
}  // namespace

// The distance is taken in three dimensions, so height counts, and a point exactly Radius away is
// outside.
bool DangerPoint::Contains(const glm::vec3& point) const {
  return glm::distance(point, Position) < Radius;
}

// --- Creation and set-up -------------------------------------------------------------------------

EnemyBehaviour::EnemyBehaviour() = default;
// Defined here, where RadialGroundSensor is a complete type: the header only forward-declares it,
// and unique_ptr needs the full type to delete the sensor.
EnemyBehaviour::~EnemyBehaviour() = default;

void EnemyBehaviour::OnCreated() {
  // Each reacted punch adds five points, so 40 places hold eight such punches at once.
  dangerPoints.reserve(kDangerPointCapacity);
  // AvoidEdges uses the sensor without a null check, so it has to exist before the first frame.
  radialGroundSensor = std::make_unique<RadialGroundSensor>(
      PhysicsWorld::Of(GetScene()), GROUND_SENSOR_RADIUS, GROUND_SENSOR_RAY_LENGTH,
      GROUND_SENSOR_PROBES, GetScene().Layers().Mask({"Floor"}));
  SetUpBoxer();
  SetUpAgent();
  // An upgrade raised before Initialize changes nothing, because the handler returns while no
  // level part is bound.
  if (IncrementalManager* economy = IncrementalManager::Instance(GetScene()))
    upgradeSubscription =
        economy->OnUpgradeStats.SubscribeScoped([this] { SetupBoxerBasedOnCurrentLevel(); });
}

void EnemyBehaviour::SetUpBoxer() {
  ::sj::BoxerBehaviour* boxer = boxerBehaviour.Get();
  if (!boxer) return;
  boxer->CanHitPlayer = true;
  const LayerTable& layers = GetScene().Layers();
  if (BoxerHealthBehaviour* health = Health()) {
    health->MakeVisible(true);
    // This enemy's own gloves go on "Enemy Gloves" below, a layer this mask leaves out.
    health->DamageLayerMask = layers.Mask({"Gloves"});
  }
  if (auto* layerSetup = boxer->BoxerRoot().GetComponentInChildren<RagdollLayerSetup>(true))
    layerSetup->SetLayer(LayerTable::kEnemyRagdoll);
  if (GlovesController* gloves = boxer->GlovesController.Get())
    gloves->SetGlovesLayer(layers.NameToLayer("Enemy Gloves"));
  // Overwrites the field itself, so a second call would raise the speed again. With speed 1.5 and
  // a win rate of 0.5 the result is 2.25; at a win rate of 1 it is 3.
  if (UsesExtendedAI()) speed = glm::mix(speed, 2.f * speed, WinRate());
  if (MovementBehaviour* movement = Movement()) {
    movement->SetDefaultSpeed(speed);
    movement->SetKnockbackMultiplier(knockbackMultiplier);
  }
}

void EnemyBehaviour::SetUpAgent() {
  PlannerAgent* agent = goapAgent.Get();
  if (!agent) return;
  planSubscriptions = agent->AddPlanListener(*this);
  // The agent is handed a raw pointer to this component, which OnDestroyed replaces with null.
  agent->SetMotionResolver(this);
  AddGoal();
  // Every flag starts out present and false, so the planner begins from a full set of states.
  for (BoxerStateName name : kBoxerStateNames) agent->AddWorldState(BoxerStateKey(name), false);
}

void EnemyBehaviour::AddGoal() {
  if (PlannerAgent* agent = goapAgent.Get()) agent->AddGoal(BoxerStateKey(GoalState), true);
}

void EnemyBehaviour::OnFirstFrame() {
  if (GlovesController* gloves = boxerBehaviour ? boxerBehaviour->GlovesController.Get() : nullptr)
    ownGloveSubscription =
        gloves->OnGloveLaunched.SubscribeScoped([this](glm::vec3) { HandleOwnGloveLaunched(); });
  // Until this first draw the retreat time is 0, and AvoidEdges starts no retreat without some of
  // it left.
  edgeRetreatLeft = avoidEdgeTimer.GenerateValue(GetRandom());
}

void EnemyBehaviour::OnEnabled() {
  BoxerHealthBehaviour* health = Health();
  if (!health) return;
  // Death and revival are heard only between OnEnabled and OnDisabled, so SwitchBrain reads
  // HasDied for itself before it turns the agent on.
  diedSubscription = health->OnDied.SubscribeScoped([this] { HandleDied(); });
  revivedSubscription = health->OnRevived.SubscribeScoped([this] { HandleRevived(); });
}

void EnemyBehaviour::OnDisabled() {
  diedSubscription.Reset();
  revivedSubscription.Reset();
}

// The handlers capture this component, so the subscriptions are dropped and the agent's pointer to
// it cleared before it goes.
void EnemyBehaviour::OnDestroyed() {
  playerGloveSubscription.Reset();
  upgradeSubscription.Reset();
  ownGloveSubscription.Reset();
  planSubscriptions.Reset();
  if (PlannerAgent* agent = goapAgent.Get()) agent->SetMotionResolver(nullptr);
}

void EnemyBehaviour::Initialize(::sj::LevelPart& levelPart) {
  levelPartBehaviour = Ref<::sj::LevelPart>(&levelPart);
  if (::sj::BoxerBehaviour* boxer = boxerBehaviour.Get()) boxer->Initialize(&levelPart);
  SetupBoxerBasedOnCurrentLevel();
  // The boxer's set-up made the gloves while its health was still 0, which counts as dead, so
  // none was taken into a hand: they would lie loose on the floor and slide out of the arena.
  if (::sj::BoxerBehaviour* boxer = boxerBehaviour.Get())
    if (GlovesController* gloves = boxer->GlovesController.Get()) gloves->PutOnGloves();

  PlayerBehaviour* player = levelPart.Player.Get();
  ::sj::BoxerBehaviour* playerBoxer = player ? player->BoxerBehaviour.Get() : nullptr;
  RagdollBehaviour* ragdoll = playerBoxer ? playerBoxer->RagdollBehaviour.Get() : nullptr;
  Transform* head = ragdoll ? ragdoll->Head : nullptr;
  target = Ref<SceneObject>(head ? &head->Object() : nullptr);
  targetHealth = Ref<BoxerHealthBehaviour>(playerBoxer ? playerBoxer->BoxerHealthBehaviour.Get()
                                                       : nullptr);
  playerGloveSubscription.Reset();
  if (GlovesController* gloves = playerBoxer ? playerBoxer->GlovesController.Get() : nullptr)
    playerGloveSubscription = gloves->OnGloveLaunched.SubscribeScoped(
        [this](glm::vec3 landing) { HandlePlayerGloveLaunched(landing); });
  if (MovementBehaviour* movement = Movement()) movement->SetTarget(head);

  const LevelSettings* settings = FindLevelSettings(GetScene());
  if (settings && settings->UseCheckpoints) {
    SetCanHitPlayer(false);
    SwitchBrain(false);
  }
}

void EnemyBehaviour::SwitchBrain(bool on) {
  if (!on) {
    closingIn = false;
    EnableMoving(false);
  }
  SetEnabled(on);
  const BoxerHealthBehaviour* health = Health();
  if (PlannerAgent* agent = goapAgent.Get()) agent->SetEnabled(on && !(health && health->HasDied()));
}

void EnemyBehaviour::SetupBoxerBasedOnCurrentLevel() {
  ::sj::LevelPart* part = levelPartBehaviour.Get();
  const LevelInfo* info = part ? part->Object().GetComponentInParent<LevelInfo>(true) : nullptr;
  const IncrementalManager* economy = IncrementalManager::Instance(GetScene());
  // Without a level or an economy the present health and glove damage stay as they are.
  if (!info || !economy) return;
  const int level = info->Level;
  if (BoxerHealthBehaviour* health = Health()) {
    const float unmodified = economy->GetEnemyHealth(level);
    // A base of 100 with a modifier of 1.5 gives a maximum of 150, and the plain 100 is passed
    // along beside it.
    health->OverrideMaxHealth(unmodified * health->MaxHealthModifier(), unmodified);
    health->Initialize();
  }
  GlovesController* gloves = boxerBehaviour ? boxerBehaviour->GlovesController.Get() : nullptr;
  if (!gloves) return;
  // Worked out from the economy's figure and not from the gloves' present damage, so repeated
  // upgrades do not multiply on top of each other.
  const float damage = economy->GetEnemyDamage(level) * damageMultiplier;
  for (GloveLauncherBehaviour* launcher :
       {gloves->LeftGloveLauncher.Get(), gloves->RightGloveLauncher.Get()})
    if (GlovePropertiesBehaviour* properties =
            launcher ? launcher->GetGlovePropertiesBehaviour() : nullptr)
      properties->SetBaseDamage(damage);
}

// --- Queries -------------------------------------------------------------------------------------

Transform* EnemyBehaviour::Target() const {
  // Empty until Initialize has found the player's head.
  SceneObject* head = target.Get();
  if (!head) return nullptr;
  // A fallen player is no target: the enemy stops aiming at it until it stands again.
  if (const BoxerHealthBehaviour* health = targetHealth.Get(); health && health->HasDied())
    return nullptr;
  return &head->GetTransform();
}

Transform* EnemyBehaviour::BodyTransform() const {
  return bodyTransform ? bodyTransform : &GetTransform();
}

glm::vec3 EnemyBehaviour::BodyPosition() const { return BodyTransform()->Position(); }

bool EnemyBehaviour::CanHitPlayer() const {
  const ::sj::BoxerBehaviour* boxer = boxerBehaviour.Get();
  return boxer && boxer->CanHitPlayer;
}

void EnemyBehaviour::SetCanHitPlayer(bool value) {
  if (::sj::BoxerBehaviour* boxer = boxerBehaviour.Get()) boxer->CanHitPlayer = value;
}

bool EnemyBehaviour::UsesExtendedAI() const {
  const ABTestsManager* switches = ABTestsManager::Instance(GetScene());
  return switches && switches->UseExtendedAIMark;
}

// The difficulty manager keeps the rate in the store only, and sits above this folder, so the
// brain reads the stored trail the same way it does: clamped into 0..1, 0 when never stored.
float EnemyBehaviour::WinRate() const {
  // A NaN would pass through std::clamp unchanged, so anything not finite becomes 0 instead. A
  // stored 1.3 gives 1, while infinity gives 0.
  const float stored = StoredFloat(GetScene().Prefs(), WIN_RATE_TRAIL_KEY, 0.f).Value();
  return std::isfinite(stored) ? std::clamp(stored, 0.f, 1.f) : 0.f;
}

bool EnemyBehaviour::IsInDangerZone(const glm::vec3& position) const {
  return std::any_of(dangerPoints.begin(), dangerPoints.end(),
                     [&](const DangerPoint& point) { return point.Contains(position); });
}

MovementBehaviour* EnemyBehaviour::Movement() const {
  return boxerBehaviour ? boxerBehaviour->MovementBehaviour.Get() : nullptr;
}

BoxerHealthBehaviour* EnemyBehaviour::Health() const {
  return boxerBehaviour ? boxerBehaviour->BoxerHealthBehaviour.Get() : nullptr;
}

bool EnemyBehaviour::GetState(BoxerStateName name) const {
  const PlannerAgent* agent = goapAgent.Get();
  // A missing agent and a key the agent does not hold both read as false.
  return agent && agent->GetWorldState().Get(BoxerStateKey(name)).value_or(false);
}

void EnemyBehaviour::SetState(BoxerStateName name, bool value) {
  if (PlannerAgent* agent = goapAgent.Get()) agent->SetWorldState(BoxerStateKey(name), value);
}

// --- Steering ------------------------------------------------------------------------------------

namespace {
// Headings tried, in degrees from the wanted one, when the step straight ahead is not safe.
constexpr std::array<float, 7> kSteeringTurns{0.f, 30.f, -30.f, 60.f, -60.f, 90.f, -90.f};
}  // namespace

glm::vec3 EnemyBehaviour::FeetPosition() const {
  const MovementBehaviour* movement = Movement();
  return movement ? movement->TransformToMove().Position() : BodyPosition();
}

glm::vec3 EnemyBehaviour::Facing() const {
  const MovementBehaviour* movement = Movement();
  return movement ? movement->TransformToMove().Forward() : BodyTransform()->Forward();
}

ArenaFloorMap& EnemyBehaviour::FloorMap() const { return ArenaFloorMap::Of(GetScene()); }

const Collider* EnemyBehaviour::OwnCapsule() const {
  const MovementBehaviour* movement = Movement();
  const MovementController* controller = movement ? movement->GetMovementController() : nullptr;
  const CharacterMover* mover = controller ? controller->GetMover() : nullptr;
  return mover ? mover->Capsule() : nullptr;
}

bool EnemyBehaviour::IsSafeStep(const glm::vec3& to) const {
  return FloorMap().IsSafeStep(FeetPosition(), to, OwnCapsule());
}

glm::vec3 EnemyBehaviour::SafeStepEnd(const glm::vec3& to) const {
  return FloorMap().SafeStepEnd(FeetPosition(), to, OwnCapsule());
}

void EnemyBehaviour::SetMovingDirection(const glm::vec3& targetPosition) {
  steerTarget = targetPosition;
  hasSteerTarget = true;
  Steer();
}

void EnemyBehaviour::Steer() {
  steeredFrame = GetTime().FrameCount();
  MovementBehaviour* movement = Movement();
  if (!movement) return;
  const glm::vec3 feet = FeetPosition();
  glm::vec3 wanted = steerTarget - feet;
  wanted.y = 0.f;
  const float distance = glm::length(wanted);
  if (distance < STEER_ARRIVAL) {
    movement->SetWorldDirection(glm::vec3(0.f));
    return;
  }
  wanted /= distance;
  const float lookAhead = std::clamp(distance, MIN_STEP_LOOK_AHEAD, STEP_LOOK_AHEAD);
  ArenaFloorMap& map = FloorMap();
  const Collider* self = OwnCapsule();
  for (const float turn : kSteeringTurns) {
    const glm::vec3 heading = glm::angleAxis(glm::radians(turn), glm::vec3(0.f, 1.f, 0.f)) * wanted;
    if (!map.IsSafeStep(feet, feet + heading * lookAhead, self)) continue;
    movement->SetWorldDirection(heading);
    return;
  }
  movement->SetWorldDirection(glm::vec3(0.f));  // no safe step: it stands
}

void EnemyBehaviour::WalkToward(const glm::vec3& area, float reach) {
  const double now = GetTime().Now();
  const bool stale = wayFoundAt < 0.0 || now - wayFoundAt > WAY_REPLAN_SECONDS ||
                     glm::distance(area, wayGoal) > WAY_POINT_ARRIVAL ||
                     (way.Kind == ArenaFloorMap::WayKind::Walk &&
                      glm::distance(glm::vec2(FeetPosition().x, FeetPosition().z),
                                    glm::vec2(way.Point.x, way.Point.z)) < WAY_POINT_ARRIVAL);
  if (stale) {
    const glm::vec3 feet = FeetPosition();
    way = FloorMap().FindWay(feet, area, reach, BodyPosition().y - feet.y, OwnCapsule());
    wayGoal = area;
    wayFoundAt = now;
  }
  switch (way.Kind) {
    case ArenaFloorMap::WayKind::Walk: SetMovingDirection(way.Point); break;
    case ArenaFloorMap::WayKind::There: SetMovingDirection(area); break;
    case ArenaFloorMap::WayKind::Stuck: SetMovingDirection(FeetPosition()); break;  // it waits
  }
}

void EnemyBehaviour::EnableMoving(bool value) {
  if (!value) hasSteerTarget = false;
  if (value == isMoving) return;
  MovementBehaviour* movement = Movement();
  if (!movement) return;
  if (value)
    movement->StartMoving();
  else
    movement->StopMoving();
  isMoving = value;
}

void EnemyBehaviour::PauseGoap() {
  if (goapPaused) return;
  goapPaused = true;
  // Makes a walk already under way break off, since clearing the goals alone does not end it in
  // MoveAgentToActionArea.
  requirePlanChange = true;
  if (PlannerAgent* agent = goapAgent.Get()) agent->ClearGoals();
}

void EnemyBehaviour::ReleaseGoap() {
  if (!goapPaused) return;
  goapPaused = false;
  // requirePlanChange is left as it is; the next plan result clears it.
  AddGoal();
}

// --- Events --------------------------------------------------------------------------------------

void EnemyBehaviour::HandlePlayerGloveLaunched(const glm::vec3& landing) {
  if (glm::distance(landing, BodyPosition()) > REACTION_DISTANCE) return;  // aimed elsewhere
  const float chance = UsesExtendedAI() ? glm::mix(0.f, 0.99f, WinRate()) : hitDetectionChance;
  if (GetRandom().Range(0.f, 1.f) > chance) return;
  if (goapPaused) ReleaseGoap();
  requirePlanChange = true;
  SetState(BoxerStateName::RequireDodgeAction, true);
  AddDangerPoints(landing);
}

void EnemyBehaviour::AddDangerPoints(const glm::vec3& landing) {
  // Reads the target directly and not through Target(), so the line is still laid toward the head
  // of a fallen player.
  const Transform* aim = target ? &target->GetTransform() : nullptr;
  glm::vec3 toTarget = aim ? aim->Position() - BodyPosition() : glm::vec3(0.f);
  const float length = glm::length(toTarget);
  // Guards against dividing by zero. With no target, or one exactly at the body, all five points
  // fall on the landing spot.
  toTarget = length > 0.f ? toTarget / length : glm::vec3(0.f);
  const glm::vec3 step = toTarget * DANGER_POINT_SPACING;
  // The centres lie at about -1.17, -0.58, 0, 0.58 and 1.17 along the line to the target. The
  // radius of 0.7 exceeds the spacing, so the spheres overlap without gaps and reach about 1.87 to
  // either side of the landing spot.
  for (int k = -2; k <= 2; ++k)
    dangerPoints.push_back(
        {landing + static_cast<float>(k) * step, DANGER_POINT_DURATION, DANGER_POINT_RADIUS});
}

void EnemyBehaviour::HandleOwnGloveLaunched() {
  // There is no lower limit: with the default range two quick punches can take a full stamina of 1
  // to 0 or below, which lengthens the recovery.
  stamina -= GetRandom().Range(staminaLossRange.x, staminaLossRange.y);
}

// The agent drops its plan with the boxer, so a dead enemy neither walks nor punches.
void EnemyBehaviour::HandleDied() {
  closingIn = false;
  EnableMoving(false);
  if (PlannerAgent* agent = goapAgent.Get()) agent->SetEnabled(false);
}

void EnemyBehaviour::HandleRevived() {
  if (PlannerAgent* agent = goapAgent.Get()) agent->SetEnabled(true);
}

// --- Per step and frame --------------------------------------------------------------------------

void EnemyBehaviour::OnPhysicsStep() {
  // Closes a fixed share of the gap to 1 on each step. With 0.01, stamina climbs from 0 to 0.01,
  // then 0.0199, and passes the rest mark of 0.1 on the eleventh step.
  stamina = glm::mix(stamina, 1.f, staminaRecoverLerpStep);
  if (stamina >= REST_STAMINA) return;
  // Rolled again on each physics step below the mark. At a win rate of 0.5 the chance of a full
  // refill is 0.45 per step; at 0 it never happens.
  if (UsesExtendedAI() && GetRandom().Range(0.f, 1.f) < glm::mix(0.f, 0.9f, WinRate())) {
    stamina = 1.f;
    return;
  }
  SetState(BoxerStateName::RequireRest, true);
}

void EnemyBehaviour::OnFrame() {
  const float deltaTime = GetTime().DeltaTime();
  CountDownDangerPoints(deltaTime);
  if (UsesExtendedAI()) AvoidEdges(deltaTime);
  if (closingIn) CloseIn();
  // A move set once (a rest's wander) is checked again as the enemy walks.
  if (isMoving && hasSteerTarget && steeredFrame != GetTime().FrameCount()) Steer();
}

void EnemyBehaviour::CountDownDangerPoints(float deltaTime) {
  for (DangerPoint& point : dangerPoints) point.DuratonTimer -= deltaTime;
  std::erase_if(dangerPoints, [](const DangerPoint& point) { return point.DuratonTimer <= 0.f; });
}

void EnemyBehaviour::AvoidEdges(float deltaTime) {
  // Runs on during a retreat too, so the spacing counts from the start of one: a retreat of 1 s
  // with 3 s drawn leaves about 2 s before the next may begin.
  intervalLeft -= deltaTime;
  // This is the reading taken at the end of the previous frame, as the sensor is updated last. A
  // zero vector counts as not being at an edge.
  const glm::vec3 noGround = radialGroundSensor->NoGroundAverageLocalDirection();
  const bool atEdge = noGround != glm::vec3(0.f);
  if (atEdge && edgeRetreatLeft > 0.f) {
    if (intervalLeft < 0.f && !goapPaused) {
      PauseGoap();
      intervalLeft = avoidEdgeIntervalTimer.GenerateValue(GetRandom());
    }
    if (goapPaused) {
      EnableMoving(true);
      edgeRetreatLeft -= deltaTime;
      // SetMovingDirection subtracts the body position again, so a gap toward (1, 0, 0) gives the
      // direction (-2, 0, 0), straight away from it.
      SetMovingDirection(BodyPosition() - EDGE_RETREAT_DISTANCE * noGround);
    }
  } else if (goapPaused) {
    // Reached when the edge is behind the enemy or the retreat time is used up, even if it still
    // stands at the edge. The walk stops before the goal returns.
    EnableMoving(false);
    ReleaseGoap();
    edgeRetreatLeft = avoidEdgeTimer.GenerateValue(GetRandom());
  }
  const Transform* body = BodyTransform();
  radialGroundSensor->Update(body->Position(), body->Up());
}

// --- Planner callbacks ---------------------------------------------------------------------------

ActionResult EnemyBehaviour::MoveAgentToActionArea(PlannerAction& nextAction) {
  const std::optional<glm::vec3> area = nextAction.ExecutionAreaPosition();
  const float reach = nextAction.HasFiniteRange()
                          ? ARRIVAL_SHARE * nextAction.executionRangeLimit
                          : 0.f;
  bool arrived = nextAction.IsInExecutionArea();
  if (arrived && nextAction.HasFiniteRange())
    arrived = area && glm::distance(BodyPosition(), *area) < reach;
  if (arrived) {
    EnableMoving(false);
    return ActionResult::Complete;
  }
  if (requirePlanChange) {
    EnableMoving(false);
    return ActionResult::Break;
  }
  EnableMoving(true);
  if (area) WalkToward(*area, reach);
  return ActionResult::Continue;
}

void EnemyBehaviour::OnPlanFound(const WorldState&, PlanView) {
  requirePlanChange = false;
  StopClosingIn();
}

void EnemyBehaviour::OnPlanSearchFailed(const WorldState&) {
  requirePlanChange = false;
  closingIn = Target() != nullptr;
}

// --- Closing in without a plan -------------------------------------------------------------------

bool EnemyBehaviour::IsLevelPlaying() const {
  const LevelManager* levels = LevelManager::Instance(GetScene());
  return !levels || levels->LevelState() == LevelStateType::Playing;
}

void EnemyBehaviour::StopClosingIn() {
  if (!closingIn) return;
  closingIn = false;
  EnableMoving(false);
}

void EnemyBehaviour::CloseIn() {
  const Transform* target = Target();
  const PlannerAgent* agent = goapAgent.Get();
  const BoxerHealthBehaviour* health = Health();
  if (!target || (agent && agent->HasPlan()) || goapPaused || (health && health->HasDied()) ||
      !IsLevelPlaying()) {
    StopClosingIn();
    return;
  }
  if (glm::distance(BodyPosition(), target->Position()) < CLOSE_IN_DISTANCE) {
    EnableMoving(false);
    return;
  }
  EnableMoving(true);
  WalkToward(target->Position(), CLOSE_IN_DISTANCE);
}

}  // namespace sj
