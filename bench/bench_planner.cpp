// One plan search of an enemy's agent with its five actions (hit, dodge, backflip, rest, keep
// close): the cost of a planning frame against a budget of 20 us, and heap allocations per
// search once the agent's buffers have grown (the goal is none). Stand-in actions show the
// search alone; the sandbox's enemy shows it with the real actions' checks against the world.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "headless_scenes.h"
#include "content/scenes/sandbox_scene.h"
#include "platform/core/scene.h"
#include "platform/planner/planner_action.h"
#include "platform/planner/planner_agent.h"

namespace sj {
namespace {

struct BenchAction : PlannerAction {
  ActionResult Execute(PlannerAgent& /*agent*/) override { return ActionResult::Complete; }
};

struct EnemyAgent {
  explicit EnemyAgent(Scene& scene)
      : agent(scene.CreateObject("enemy").AddComponent<PlannerAgent>()) {
    for (const char* key :
         {"HitPerformed", "RequireDodgeAction", "RequireRest", "CanBackflip", "KeepCloseToTarget"})
      agent.AddWorldState(key, false);
    agent.AddGoal("HitPerformed", true);
    Action({{"RequireRest", false}, {"RequireDodgeAction", false}},
           {{"CanBackflip", true}, {"HitPerformed", true}});
    Action({{"RequireDodgeAction", true}}, {{"RequireDodgeAction", false}});
    Action({{"CanBackflip", true}}, {{"RequireRest", false}});
    Action({{"RequireRest", true}}, {{"RequireRest", false}});
    Action({}, {{"KeepCloseToTarget", true}});
  }
  void Action(std::initializer_list<std::pair<const char*, bool>> pre,
              std::initializer_list<std::pair<const char*, bool>> effects) {
    auto& action = agent.Object().AddComponent<BenchAction>();
    for (const auto& [key, value] : pre) action.AddPrecondition(key, value);
    for (const auto& [key, value] : effects) action.AddEffect(key, value);
    agent.AddAction(action);
  }
  PlannerAgent& agent;
};

// state.range(0): 0 = a fresh enemy (the hit alone); 1 = a punch incoming while tired, backflip
// locked (dodge, rest, hit); 2 = a goal pair on a present key nothing sets (every reachable state
// is explored, then the search fails).
void Prepare(PlannerAgent& agent, int situation) {
  if (situation >= 1) agent.SetWorldState("RequireDodgeAction", true);
  if (situation == 1) agent.SetWorldState("RequireRest", true);
  if (situation == 2) {
    agent.AddWorldState("Unreached", false);
    agent.AddGoal("Unreached", true);
  }
}

void BM_EnemyPlanSearch(benchmark::State& state) {
  Scene scene;
  scene.GetLog().SetMinimumLevel(LogLevel::Warning);
  EnemyAgent enemy(scene);
  Prepare(enemy.agent, static_cast<int>(state.range(0)));
  for (int i = 0; i < 100; ++i) enemy.agent.MakePlan();  // warm-up: the buffers grow once

  for (auto _ : state) benchmark::DoNotOptimize(enemy.agent.MakePlan());

  constexpr int kCounted = 1000;
  const long long before = bench::AllocationCount();
  for (int i = 0; i < kCounted; ++i) enemy.agent.MakePlan();
  state.counters["allocs_per_search"] =
      static_cast<double>(bench::AllocationCount() - before) / kCounted;
  state.counters["plan_length"] = static_cast<double>(enemy.agent.CurrentPlan().size());
  state.counters["nodes"] = enemy.agent.LastSearchNodes();
}
BENCHMARK(BM_EnemyPlanSearch)
    ->ArgName("situation")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first enemy of the fighting sandbox, its brain on and warmed up: a search with its real
// hit, dodge, backflip, rest and keep-close actions and their procedural checks.
void BM_SandboxEnemyPlanSearch(benchmark::State& state) {
  bench::HeadlessSandbox fight;
  Scene& scene = fight.scene;
  const SandboxScene& sandbox = fight.sandbox;
  const int warmUp = static_cast<int>((SandboxReferee::FIGHT_DELAY + 5.f) * 60.f);
  for (int i = 0; i < warmUp; ++i) scene.RunFrame(1.f / 60.f);
  PlannerAgent& agent = *sandbox.Brains.front().Agent;
  for (int i = 0; i < 100; ++i) agent.MakePlan();

  for (auto _ : state) benchmark::DoNotOptimize(agent.MakePlan());

  constexpr int kCounted = 1000;
  const long long before = bench::AllAllocationCount();
  for (int i = 0; i < kCounted; ++i) agent.MakePlan();
  state.counters["allocs_per_search"] =
      static_cast<double>(bench::AllAllocationCount() - before) / kCounted;
  state.counters["actions"] = static_cast<double>(agent.Actions().size());
  state.counters["nodes"] = agent.LastSearchNodes();
}
BENCHMARK(BM_SandboxEnemyPlanSearch)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
