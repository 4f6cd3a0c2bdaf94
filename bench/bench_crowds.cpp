// One headless frame of an arena part with a crowd walking at the player: the player boxer alone,
// with 30 crowd figures, with 10 planning enemy boxers, and with both (goal: within 5 % of a
// 16.7 ms frame), with heap allocations per steady frame (goal: none). The enemies start in a
// ring around the player, close in and punch; the crowd comes from both sides and shoves. The
// player never goes down, so the fight goes on all through the measurement (the counters say so).
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "alloc_counter.h"
#include "headless_scenes.h"
#include "content/scenes/arena_setup.h"
#include "content/prefabs/boxer_templates.h"
#include "content/prefabs/crowd_templates.h"
#include "content/prefabs/enemy_brain.h"
#include "content/prefabs/glove_templates.h"
#include "game/boxers/boxer_behaviour.h"
#include "game/boxers/boxer_health_behaviour.h"
#include "game/boxers/movement_controller.h"
#include "game/core/level_info.h"
#include "game/enemies/crowds/crowd_spawner.h"
#include "game/levels/level_part_behaviour.h"
#include "game/player/player_behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/colliders.h"

namespace sj {
namespace {

constexpr float kFrame = 1.f / 60.f;

BoxerParts BuildArena(Scene& scene, int figures, int boxers) {
  SetUpArenaScene(scene);
  SetUpGlovesManager(scene);
  const BoxerTemplates& templates = RegisterBoxerTemplates(scene);
  SceneObject& floor = scene.CreateObject("Floor");
  floor.SetLayer(scene.Layers().NameToLayer("Floor"));
  floor.GetTransform().SetPosition({0.f, -0.5f, 0.f});
  floor.AddComponent<BoxCollider>().SetSize({2000.f, 1.f, 2000.f});

  SceneObject& level = scene.CreateObject("Level");
  level.AddComponent<LevelInfo>().SetLevel(31);
  SceneObject& partObject = scene.CreateObject("Part", &level.GetTransform());
  auto& part = partObject.AddComponent<LevelPartBehaviour>();
  SceneObject& player = scene.Instantiate(templates.PlayerBoxer, {0.f, 0.f, 0.f},
                                          glm::quat(1.f, 0.f, 0.f, 0.f), &partObject.GetTransform());
  const BoxerParts playerParts = FindBoxerParts(player);
  playerParts.Boxer->Object().AddComponent<PlayerBehaviour>();
  // Stays up through every blow: a fight that goes on (shoves carry it about the wide floor).
  playerParts.Health->SetMaxHealth(1e9f);
  for (int i = 0; i < boxers; ++i) {
    // A ring around the player, 5 to 9 m out, so they walk in, not all at once, from every side.
    const float angle = glm::radians(36.f * static_cast<float>(i));
    const float distance = 5.f + 0.4f * static_cast<float>(i);
    const glm::vec3 at(distance * std::sin(angle), 0.f, distance * std::cos(angle));
    SceneObject& enemy = scene.Instantiate(templates.EnemyBoxer, at, glm::quat(1.f, 0.f, 0.f, 0.f),
                                           &partObject.GetTransform());
    const BoxerParts parts = FindBoxerParts(enemy);
    ConfigureAsEnemy(scene, parts, 100.f);
    GiveEnemyBrain(parts);
  }
  // Half the crowd comes from the front, half from behind: their shoves even out.
  for (int side = 0; side < 2 && figures > 0; ++side) {
    SceneObject& area = scene.CreateObject("Crowd Area", &partObject.GetTransform());
    area.GetTransform().SetPosition({0.f, 0.f, side == 0 ? 9.f : -9.f});
    auto& box = area.AddComponent<BoxCollider>();
    box.SetEnabled(false);
    box.SetSize({8.f, 1.f, 6.f});
    auto& spawner = area.AddComponent<CrowdSpawner>();
    spawner.EnemyTemplate = &RegisterCrowdTemplates(scene);
    spawner.NumberOfEnemies = side == 0 ? figures - figures / 2 : figures / 2;
  }
  part.Initialize(nullptr, 0);
  part.MakeActive();
  return playerParts;
}

void BM_CrowdFrame(benchmark::State& state) {
  const int figures = static_cast<int>(state.range(0));
  const int boxers = static_cast<int>(state.range(1));
  Scene scene;
  bench::MakeHeadless(scene);
  const BoxerParts player = BuildArena(scene, figures, boxers);
  // Past the warm-up (25 s): the crowd and the enemies have reached the player and every enemy
  // has thrown its gloves, so their buffers have grown.
  for (int i = 0; i < 1500; ++i) scene.RunFrame(kFrame);

  for (auto _ : state) scene.RunFrame(kFrame);

  constexpr int kCountedFrames = 600;
  const long long before = bench::AllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) scene.RunFrame(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / kCountedFrames;
  const LevelPartBehaviour* part = scene.FindObject("Part")->GetComponent<LevelPartBehaviour>();
  state.counters["figures_standing"] = static_cast<double>(part->GetSimpleBoxers().size());
  state.counters["enemies_standing"] = static_cast<double>(part->GetEnemies().size());
  // The fight stayed where it started, with the player in it.
  const glm::vec3 at = player.Controller->GetTransform().Position();
  state.counters["player_drift_m"] = static_cast<double>(glm::length(glm::vec2(at.x, at.z)));
  state.counters["player_down"] = player.Health->HasDied() ? 1.0 : 0.0;
}
BENCHMARK(BM_CrowdFrame)
    ->Args({0, 0})
    ->Args({30, 0})
    ->Args({0, 10})
    ->Args({30, 10})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
