/*
 * Holds the scene's animators in a list and advances them each animation phase. Each registered
 * animator stores its own slot, so it is found without a search. Leaving only blanks the slot, and
 * the gaps are closed once no step is running, so the loop never skips or repeats an animator.
 */
#include "platform/animation/animation_system.h"

#include "platform/animation/animator.h"

namespace sj {

AnimationSystem& AnimationSystem::Of(Scene& scene) {
  if (auto* system = scene.GetModule<AnimationSystem>()) return *system;
  return scene.AddModule<AnimationSystem>(scene);
}

void AnimationSystem::Register(Animator& animator) {
  // The slot number may be stale, so it counts only if that slot really holds this animator.
  if (animator.systemSlot < animators.size() && animators[animator.systemSlot] == &animator) return;
  animator.systemSlot = animators.size();
  animators.push_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
  const std::size_t slot = animator.systemSlot;
  if (slot >= animators.size() || animators[slot] != &animator) return;
  animators[slot] = nullptr;
  animator.systemSlot = static_cast<std::size_t>(-1);
  ++vacant;
  if (!stepping) Compact();
}

// Closes gaps in place, keeping the order and renumbering each animator's slot.
void AnimationSystem::Compact() {
  if (vacant == 0) return;
  std::size_t out = 0;
  for (Animator* a : animators) {
    if (!a) continue;
    a->systemSlot = out;
    animators[out++] = a;
  }
  animators.resize(out);
  vacant = 0;
}

void AnimationSystem::OnAnimationPhase() {
  const Time& time = scene.GetTime();
  stepping = true;
  // Animators enabled by an event handler start next frame.
  const std::size_t count = animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators[i];
    if (!animator || !animator->IsActiveAndEnabled()) continue;
    animator->Advance(animator->UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
  }
  stepping = false;
  Compact();
}

}  // namespace sj
