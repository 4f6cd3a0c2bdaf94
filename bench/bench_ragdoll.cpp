// Cost of active ragdolls: six standard boxers on a floor, walking with punches going on, each
// frame one physics step of every puppet (tracking, joints, contacts) plus their animation; and
// heap allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"

#include "content/prefabs/boxer_body.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_parameter.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace sj {
namespace {

constexpr int kBoxers = 6;

// Keeps each mover on the floor walking in a small circle.
struct Walker : Component {
  CharacterMover* Mover = nullptr;
  float Phase = 0.f;
  void OnPhysicsStep() override {
    Phase += GetTime().DeltaTime();
    Mover->CheckForGround();
    Mover->SetVelocity(glm::vec3(std::cos(Phase), 0.f, std::sin(Phase)) * 1.5f);
  }
};

struct Arena {
  Scene scene;
  std::vector<Animator*> animators;
  int frame = 0;

  Arena() {
    scene.GetLog().SetStderr(false);
    scene.AddModule<PhysicsWorld>(scene);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetLayer(9);
    auto& box = floor.AddComponent<BoxCollider>();
    box.SetSize({60.f, 1.f, 60.f});
    box.SetCenter({0.f, -0.5f, 0.f});
    for (int i = 0; i < kBoxers; ++i) {
      SceneObject& root = scene.CreateObject("Boxer");
      root.GetTransform().SetPosition({3.f * static_cast<float>(i), 0.f, 0.f});
      BoxerRig rig = BuildBoxerBody(root);
      auto& walker = rig.Body->AddComponent<Walker>();
      walker.Mover = rig.Mover;
      walker.Phase = static_cast<float>(i);
      rig.BodyAnimator->SetFloat(kBoxerForward, 0.6f);
      animators.push_back(rig.BodyAnimator);
    }
  }

  void Frame() {
    static const ParameterId left(kBoxerLeftHook), right(kBoxerRightHook);
    for (int i = 0; i < kBoxers; ++i) {
      const int phase = (frame + i * 11) % 60;
      if (phase == 0) animators[i]->SetTrigger(left);
      if (phase == 30) animators[i]->SetTrigger(right);
    }
    scene.RunFrame(0.02f);  // one physics step per frame
    ++frame;
  }
};

void BM_SixRagdollBoxersFrame(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < 100; ++i) arena.Frame();
  for (auto _ : state) arena.Frame();
  state.SetItemsProcessed(state.iterations() * kBoxers);
}
BENCHMARK(BM_SixRagdollBoxersFrame);

void BM_RagdollAllocationsPerFrame(benchmark::State& state) {
  Arena arena;
  for (int i = 0; i < 100; ++i) arena.Frame();
  long long allocations = 0, frames = 0;
  for (auto _ : state) {
    const long long before = bench::AllAllocationCount();
    arena.Frame();
    allocations += bench::AllAllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_RagdollAllocationsPerFrame);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
