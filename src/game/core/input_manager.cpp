/*
 * Finds and caches the input panel, and tracks whether a touch is in progress through two
 * listeners of its own on that panel.
 */
#include "game/core/input_manager.h"

#include "platform/ui/panels.h"
#include "platform/core/scene.h"

namespace sj {

InputPanel* InputManager::GetInputPanel() {
  if (InputPanel* panel = inputPanel.Get()) return panel;
  InputPanel* found = PanelRegistry::Of(GetScene()).Get<InputPanel>();
  if (found) inputPanel = Ref<InputPanel>(found);
  return found;
}

void InputManager::AddOwnListeners() {
  // Without a panel this subscription stays empty, so the call from OnFirstFrame tries again; once
  // it is filled, that call adds no duplicates.
  if (startSubscription) return;
  startSubscription = SubscribeOnInputStart([this](glm::vec2) { hasInputStarted = true; });
  endSubscription = SubscribeOnInputEnd([this](glm::vec2) { hasInputStarted = false; });
}

void InputManager::OnEnabled() { AddOwnListeners(); }

void InputManager::OnFirstFrame() { AddOwnListeners(); }

void InputManager::OnDisabled() {
  startSubscription.Reset();
  endSubscription.Reset();
  hasInputStarted = false;
}

}  // namespace sj
