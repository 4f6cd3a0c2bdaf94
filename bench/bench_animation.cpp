// Cost of animating boxers: twenty standard bodies walking with punches and hits going on, one
// animation phase per frame, and heap allocations in a steady frame (there should be none).
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.h"

#include "content/prefabs/boxer_body.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_parameter.h"

namespace sj {
namespace {

constexpr int kBoxers = 20;

struct Crowd {
  Scene scene;
  std::vector<Animator*> animators;
  int frame = 0;

  Crowd() {
    scene.GetLog().SetStderr(false);
    for (int i = 0; i < kBoxers; ++i) {
      SceneObject& root = scene.CreateObject("Boxer");
      Animator* animator = BuildAnimatedBoxerBody(root).BodyAnimator;
      animator->SetFloat(kBoxerForward, 0.2f + 0.04f * static_cast<float>(i));
      animator->SetFloat(kBoxerDirection, i % 2 ? 0.5f : -0.3f);
      animators.push_back(animator);
    }
  }

  // Punches, hits and blends change state every so often, as in a fight.
  void Frame() {
    static const ParameterId left(kBoxerLeftHook), right(kBoxerRightHook), hit(kBoxerReceiveHit);
    for (int i = 0; i < kBoxers; ++i) {
      const int phase = (frame + i * 7) % 90;
      if (phase == 0) animators[i]->SetTrigger(left);
      if (phase == 20) animators[i]->SetTrigger(right);
      animators[i]->SetFloat(hit, phase >= 50 && phase < 53 ? 1.f : 0.f);
    }
    scene.RunFrame(1.f / 60.f);
    ++frame;
  }
};

void BM_AnimateTwentyBoxers(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 180; ++i) crowd.Frame();  // warm-up: every state has been visited
  for (auto _ : state) crowd.Frame();
  state.SetItemsProcessed(state.iterations() * kBoxers);
}
BENCHMARK(BM_AnimateTwentyBoxers);

void BM_AnimationAllocationsPerFrame(benchmark::State& state) {
  Crowd crowd;
  for (int i = 0; i < 180; ++i) crowd.Frame();
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    crowd.Frame();
    allocations += bench::AllocationCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_AnimationAllocationsPerFrame);

}  // namespace
}  // namespace sj

BENCHMARK_MAIN();
