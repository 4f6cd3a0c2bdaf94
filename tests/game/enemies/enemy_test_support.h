// A headless arena for the enemy tests: the glove arena's lean boxers, a player (its controller
// only marks it as the part's player) and one enemy with its brain, planner agent and the five
// actions, bound to a running arena part. Switches and settings sit on managers the cases reach.
#pragma once

#include <string>

#include "game/boxers/gloves/gloves_test_support.h"
#include "game/core/target_list_part.h"
#include "game/enemies/backflip_goap_action.h"
#include "game/enemies/dodge_shuffle_goap_action.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/hit_goap_action.h"
#include "game/enemies/keep_close_to_target_action.h"
#include "game/enemies/rest_goap_action.h"
#include "game/cohorts/ab_tests_manager.h"
#include "game/levels/level_controller.h"
#include "game/player/player_behaviour.h"
#include "platform/planner/planner_agent.h"

namespace sj::testing_support {

struct EnemyOptions {
  glm::vec3 EnemyFeet{0.f, 0.f, 3.f};
  bool UseCheckpoints = false;
  bool ExtendedAI = false;
  float HitDetectionChance = 0.5f;
  float Stamina = 1.f;
};

class EnemyArena : public GloveArena {
 public:
  explicit EnemyArena(const EnemyOptions& options = {}) {
    scene.GetRandom().InitState(7);
    switches = &scene.CreateObject("AB Tests").AddComponent<ABTestsManager>();
    switches->UseExtendedAIMark = options.ExtendedAI;
    settings = &scene.CreateObject("Level Controller").AddComponent<LevelController>();
    settings->UseCheckpoints = options.UseCheckpoints;

    player = MakeBoxer({.Feet = {0.f, 0.f, 0.f}, .Player = true});
    playerController = &player.Boxer->Object().AddComponent<PlayerBehaviour>();
    part = &scene.CreateObject("Arena Part").AddComponent<TargetListPart>();
    part->Player = playerController;

    enemy = MakeBoxer({.Feet = options.EnemyFeet, .YawDegrees = 180.f, .Player = false});
    scene.BeginCreation();
    SceneObject& hub = enemy.Boxer->Object();
    agent = &hub.AddComponent<PlannerAgent>();
    agent->FailedPlanningDelay = 0.5f;
    brain = &hub.AddComponent<EnemyBehaviour>();
    brain->boxerBehaviour = enemy.Boxer;
    brain->bodyTransform = &enemy.Chest->GetTransform();
    brain->goapAgent = agent;
    brain->hitDetectionChance = options.HitDetectionChance;
    brain->stamina = options.Stamina;
    hit = &Action<HitGoapAction>(hub);
    dodge = &Action<DodgeShuffleGoapAction>(hub);
    backflip = &Action<BackflipGoapAction>(hub);
    rest = &Action<RestGoapAction>(hub);
    keepClose = &Action<KeepCloseToTargetAction>(hub);
    keepClose->executionRangeLimit = 1.5f;
    scene.EndCreation();
    // Registered now (rather than at the agent's first frame) so a case may plan at once.
    for (PlannerAction* action : {static_cast<PlannerAction*>(hit), static_cast<PlannerAction*>(dodge),
                                  static_cast<PlannerAction*>(backflip), static_cast<PlannerAction*>(rest),
                                  static_cast<PlannerAction*>(keepClose)})
      agent->AddAction(*action);
    brain->Initialize(*part);
    part->OnPartStart.Raise();
  }

  template <class T>
  T& Action(SceneObject& on) {
    T& action = on.AddComponent<T>();
    action.enemyBehaviour = brain;
    return action;
  }

  // The front action of the plan the agent would make now, or "none".
  std::string PlannedNow() {
    if (!agent->MakePlan()) return "none";
    std::string names;
    for (const Ref<PlannerAction>& step : agent->CurrentPlan()) {
      auto* action = dynamic_cast<EnemyAction*>(step.Get());
      names += (names.empty() ? "" : " then ") + std::string(action ? action->ActionName() : "?");
    }
    agent->AbortPlan();
    return names;
  }
  // The name of the action running now, or "none".
  std::string Running() const {
    auto* action = dynamic_cast<EnemyAction*>(agent->CurrentAction());
    return action && action->IsExecuting() ? action->ActionName() : "none";
  }
  bool State(BoxerStateName name) const { return brain->GetState(name); }
  bool EnemyGloveOut() const { return enemy.Left().IsMoving() || enemy.Right().IsMoving(); }

  ABTestsManager* switches = nullptr;
  LevelController* settings = nullptr;
  GloveBoxer player;
  PlayerBehaviour* playerController = nullptr;
  TargetListPart* part = nullptr;
  GloveBoxer enemy;
  PlannerAgent* agent = nullptr;
  EnemyBehaviour* brain = nullptr;
  HitGoapAction* hit = nullptr;
  DodgeShuffleGoapAction* dodge = nullptr;
  BackflipGoapAction* backflip = nullptr;
  RestGoapAction* rest = nullptr;
  KeepCloseToTargetAction* keepClose = nullptr;
};

}  // namespace sj::testing_support
