// A headless world for the level tests: the level manager, score, time scale, the level
// generation manager with its generator, and the level controller with one provider of small
// level templates built in code. Each level is a 10 m long piece ("Beginning" and "Ending") with
// its arena part, a player boxer and two enemy boxers ahead of it; one more template holds two
// arena parts.
#pragma once

#include <memory>
#include <vector>

#include "game/boxers/boxer_test_support.h"
#include "game/core/level_manager.h"
#include "game/core/score_manager.h"
#include "game/core/time_scale_manager.h"
#include "game/enemies/backflip_goap_action.h"
#include "game/enemies/dodge_shuffle_goap_action.h"
#include "game/enemies/enemy_behaviour.h"
#include "game/enemies/hit_goap_action.h"
#include "game/enemies/keep_close_to_target_action.h"
#include "game/enemies/rest_goap_action.h"
#include "game/generation/default_collector.h"
#include "game/generation/level_generation_manager.h"
#include "game/levels/checkpoint_behaviour.h"
#include "game/levels/level_behaviour.h"
#include "game/levels/level_controller.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/planner/planner_agent.h"

namespace sj::testing_levels {

using testing_support::BoxerArena;
using testing_support::BoxerOptions;

class LevelWorld : public BoxerArena {
 protected:
  static constexpr float kFrame = 1.f / 60.f;
  static constexpr float kLength = 10.f;

  LevelWorld() {
    // The levels run on along +z, far past the arena's own floor.
    SceneObject& road = scene.CreateObject("Road");
    road.SetLayer(Layer("Floor"));
    road.GetTransform().SetPosition({0.f, -0.5f, 100.f});
    road.AddComponent<BoxCollider>().SetSize({40.f, 1.f, 240.f});
    templates.push_back(MakeLevelTemplate("Arena A", false));
    templates.push_back(MakeLevelTemplate("Arena B", false));
    checkpointTemplate = MakeLevelTemplate("Checkpoint Arena", true);
    twoPartTemplate = MakeTwoPartLevelTemplate("Two Rooms");
    for (const auto& t : templates) scene.Templates().Register(*t);
    scene.Templates().Register(*checkpointTemplate);
    scene.Templates().Register(*twoPartTemplate);

    scene.BeginCreation();
    levels = &scene.CreateObject("Level Manager").AddComponent<LevelManager>();
    score = &scene.CreateObject("Score Manager").AddComponent<ScoreManager>();
    time = &scene.CreateObject("Time Scale Manager").AddComponent<TimeScaleManager>();
    SceneObject& root = scene.CreateObject("Level Generation Manager");
    generation = &root.AddComponent<LevelGenerationManager>();
    SceneObject& generatorObject = scene.CreateObject("Level Generator", &root.GetTransform());
    auto& generator = generatorObject.AddComponent<LevelGenerator>();
    generator.collector = &generatorObject.AddComponent<DefaultCollector>();
    oldLevels = &scene.CreateObject("Old Levels").AddComponent<LevelProvider>();
    for (const auto& t : templates) oldLevels->levels.push_back(t.get());
    checkpointLevels = &scene.CreateObject("Checkpoint Levels").AddComponent<LevelProvider>();
    checkpointLevels->levels.push_back(checkpointTemplate.get());
    controller = &scene.CreateObject("Level Controller").AddComponent<LevelController>();
    controller->oldLevelsProvider = oldLevels;
    controller->checkpointsLevelsProvider = checkpointLevels;
    scene.EndCreation();
  }

  // A level: the part on its root, the player 3 m in, enemies at 6 m (ahead) and 8 m (to the
  // side), and with a checkpoint at 4.5 m when asked.
  std::unique_ptr<ObjectTemplate> MakeLevelTemplate(const char* name, bool withCheckpoint) {
    return std::make_unique<ObjectTemplate>(ObjectTemplate{name, [this, withCheckpoint](SceneObject& root) {
      root.AddComponent<LevelPartBehaviour>();
      root.AddComponent<LevelBehaviour>();
      scene.CreateObject("Beginning", &root.GetTransform());
      scene.CreateObject("Ending", &root.GetTransform())
          .GetTransform()
          .SetLocalPosition({0.f, 0.f, kLength});
      Transform* parent = &root.GetTransform();
      const testing_support::TestBoxer player =
          MakeBoxer({.Feet = {0.f, 0.f, 3.f}, .Parent = parent});
      player.Boxer->Object().AddComponent<PlayerBehaviour>();
      MakeEnemy({0.f, 0.f, 6.f}, parent);
      MakeEnemy({2.f, 0.f, 8.f}, parent);
      if (!withCheckpoint) return;
      SceneObject& point = scene.CreateObject("Checkpoint", parent);
      point.GetTransform().SetLocalPosition({0.f, 0.f, 4.5f});
      SceneObject& particles = scene.CreateObject("Particles", &point.GetTransform());
      particles.SetActive(false);
      point.AddComponent<CheckpointBehaviour>().ActivationParticles = &particles;
    }});
  }

  // A level of two rooms: the level on its root, and "Part 1" (player at 2 m, an enemy at 4 m)
  // and "Part 2" (player at 6 m, an enemy at 8 m) each with its own part, player and enemy.
  std::unique_ptr<ObjectTemplate> MakeTwoPartLevelTemplate(const char* name) {
    return std::make_unique<ObjectTemplate>(ObjectTemplate{name, [this](SceneObject& root) {
      root.AddComponent<LevelBehaviour>();
      scene.CreateObject("Beginning", &root.GetTransform());
      scene.CreateObject("Ending", &root.GetTransform())
          .GetTransform()
          .SetLocalPosition({0.f, 0.f, kLength});
      for (int p = 0; p < 2; ++p) {
        SceneObject& part =
            scene.CreateObject(p == 0 ? "Part 1" : "Part 2", &root.GetTransform());
        part.AddComponent<LevelPartBehaviour>();
        const float z = 2.f + 4.f * static_cast<float>(p);
        const testing_support::TestBoxer player =
            MakeBoxer({.Feet = {0.f, 0.f, z}, .Parent = &part.GetTransform()});
        player.Boxer->Object().AddComponent<PlayerBehaviour>();
        MakeEnemy({0.f, 0.f, z + 2.f}, &part.GetTransform());
      }
    }});
  }

  // An enemy boxer with its brain: the planner agent, EnemyBehaviour and the five actions.
  void MakeEnemy(const glm::vec3& feet, Transform* parent) {
    const testing_support::TestBoxer enemy = MakeBoxer({.Feet = feet, .Parent = parent});
    SceneObject& hub = enemy.Boxer->Object();
    scene.BeginCreation();
    auto& agent = hub.AddComponent<PlannerAgent>();
    auto& brain = hub.AddComponent<EnemyBehaviour>();
    brain.boxerBehaviour = enemy.Boxer;
    brain.bodyTransform = enemy.Ragdoll ? enemy.Ragdoll->PelvisRigidbody : nullptr;
    brain.goapAgent = &agent;
    hub.AddComponent<HitGoapAction>().enemyBehaviour = &brain;
    hub.AddComponent<DodgeShuffleGoapAction>().enemyBehaviour = &brain;
    hub.AddComponent<BackflipGoapAction>().enemyBehaviour = &brain;
    hub.AddComponent<RestGoapAction>().enemyBehaviour = &brain;
    hub.AddComponent<KeepCloseToTargetAction>().enemyBehaviour = &brain;
    scene.EndCreation();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  // The level manager's first frame prepares the level.
  void Prepare() { Step(); }

  SceneObject* Level(int level) const { return generation->GetLevel(level); }
  LevelPartBehaviour& CurrentPart() const {
    return *controller->CurrentLevelBehaviour->GetCurrentLevelPart();
  }
  // Every enemy of the current part dies in one frame.
  void KillEnemies() {
    std::vector<BoxerBehaviour*> enemies;
    for (const Ref<EnemyBehaviour>& e : CurrentPart().GetEnemies()) enemies.push_back(e->BoxerBehaviour());
    for (BoxerBehaviour* e : enemies) e->BoxerHealthBehaviour->UpdateHealth(-100000.f);
  }
  // Win the current level: kill its enemies and let the slow-motion second run out.
  void WinCurrentLevel() {
    Step();  // the freshly switched-on boxers get their first frame
    KillEnemies();
    Step(static_cast<int>(1.2f / kFrame));
  }

  std::vector<std::unique_ptr<ObjectTemplate>> templates;
  std::unique_ptr<ObjectTemplate> checkpointTemplate;
  std::unique_ptr<ObjectTemplate> twoPartTemplate;
  LevelManager* levels = nullptr;
  ScoreManager* score = nullptr;
  TimeScaleManager* time = nullptr;
  LevelGenerationManager* generation = nullptr;
  LevelProvider* oldLevels = nullptr;
  LevelProvider* checkpointLevels = nullptr;
  LevelController* controller = nullptr;
};

}  // namespace sj::testing_levels
