// Hooks into the Dear ImGui overlay over the 3D scene, added by the UI canvas and debug tools:
// init hooks run once the context exists, draw hooks every frame inside NewFrame..Render. The
// windowed renderer runs them; headless runs keep them but never draw. One per scene.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/event.h"

namespace sj {

class Scene;

class OverlayHooks {
 public:
  // Runs once, before the first overlay frame (or before the next one when the context already
  // exists): the place to load fonts.
  void AddImGuiInitHook(std::function<void()> hook);
  // Runs every frame inside the overlay frame. The token removes it.
  EventToken AddImGuiDrawHook(std::function<void()> hook);
  void RemoveImGuiDrawHook(EventToken token) { drawHooks.Unsubscribe(token); }
  std::size_t DrawHookCount() const { return drawHooks.HandlerCount(); }

  // Set by the windowed renderer each frame: whether ImGui wants the pointer or the keyboard
  // (a widget under the mouse, a text field in focus). Always false headless.
  bool WantsPointer() const { return wantsPointer; }
  bool WantsKeyboard() const { return wantsKeyboard; }
  // True while a real ImGui context draws the hooks.
  bool IsActive() const { return active; }

  // Engine side.
  bool HasPendingInitHooks() const { return !pendingInit.empty(); }
  void RunPendingInitHooks();
  void RunDrawHooks() { drawHooks.Raise(); }
  void SetActive(bool value) { active = value; }
  void SetWants(bool pointer, bool keyboard) {
    wantsPointer = pointer;
    wantsKeyboard = keyboard;
  }

 private:
  std::vector<std::function<void()>> pendingInit;
  Event<> drawHooks;
  bool wantsPointer = false;
  bool wantsKeyboard = false;
  bool active = false;
};

OverlayHooks& Overlay(Scene& scene);

}  // namespace sj
