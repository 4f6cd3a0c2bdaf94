/*
 * Keeps one set of overlay hooks per scene: init hooks are queued and used up by one run, draw
 * hooks stay subscribed for repeated runs.
 */
#include "platform/render/overlay.h"

#include "platform/core/scene.h"

namespace sj {

OverlayHooks& Overlay(Scene& scene) { return scene.PerScene<OverlayHooks>(); }

void OverlayHooks::AddImGuiInitHook(std::function<void()> hook) {
  if (hook) pendingInit.push_back(std::move(hook));
}

EventToken OverlayHooks::AddImGuiDrawHook(std::function<void()> hook) {
  return hook ? drawHooks.Subscribe(std::move(hook)) : 0;
}

void OverlayHooks::RunPendingInitHooks() {
  // A hook may add another; take the list first.
  std::vector<std::function<void()>> hooks;
  // Hooks added during the loop wait in pendingInit for the next call.
  hooks.swap(pendingInit);
  for (auto& hook : hooks) hook();
}

}  // namespace sj
