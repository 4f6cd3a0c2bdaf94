/*
 * Connects two event sources, the input manager and the level manager, to virtual handlers for as
 * long as the component is enabled. Each source is optional: a missing one leaves its handlers
 * unconnected and does not stop the other. The subscriptions live in two arrays, and since their
 * callbacks capture this, OnDisabled resets them all.
 */
#include "game/core/game_manager.h"

#include "game/core/level_manager.h"
#include "game/core/input_manager.h"

namespace sj {

void GameManager::SubscribeInput() {
  InputManager* input = InputManager::Instance(GetScene());
  if (!input) return;
  using Position = void (GameManager::*)(glm::vec2);
  // Calling through a member pointer still dispatches virtually, so a derived class's override
  // runs even though the pointer names the base handler.
  const auto position = [this](Position handler) {
    return [this, handler](glm::vec2 value) { (this->*handler)(value); };
  };
  using Swipe = void (GameManager::*)();
  const auto swipe = [this](Swipe handler) { return [this, handler] { (this->*handler)(); }; };
  inputSubscriptions = {
      input->SubscribeOnTap(position(&GameManager::OnTap)),
      input->SubscribeOnInputStart(position(&GameManager::OnInputStart)),
      input->SubscribeOnInputEnd(position(&GameManager::OnInputEnd)),
      input->SubscribeOnInputMovePosition(position(&GameManager::OnInputMovePosition)),
      input->SubscribeOnInputMove(position(&GameManager::OnInputMove)),
      input->SubscribeOnSwipeLeft(swipe(&GameManager::OnSwipeLeft)),
      input->SubscribeOnSwipeRight(swipe(&GameManager::OnSwipeRight)),
      input->SubscribeOnSwipeUp(swipe(&GameManager::OnSwipeUp)),
      input->SubscribeOnSwipeDown(swipe(&GameManager::OnSwipeDown)),
  };
}

void GameManager::OnEnabled() {
  SubscribeInput();
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) return;
  // Same order as LevelManager::Events(), so each handler lands on its namesake.
  using Handler = void (GameManager::*)();
  static constexpr Handler handlers[10] = {
      &GameManager::OnLevelInit,      &GameManager::OnLevelAwake,    &GameManager::OnLevelStart,
      &GameManager::OnLevelPause,     &GameManager::OnLevelResume,   &GameManager::OnLevelWin,
      &GameManager::OnLevelLose,      &GameManager::OnLevelComplete, &GameManager::OnLevelChange,
      &GameManager::OnProgressChange,
  };
  const auto events = manager->Events();
  // Pairing is by index alone: index 5, for example, is OnLevelWin in both lists. Reordering one
  // list without the other would connect events to the wrong handlers. The lambda copies the
  // pointer, so it does not depend on the loop variable.
  for (std::size_t i = 0; i < events.size(); ++i)
    levelSubscriptions[i] =
        events[i].Raised->SubscribeScoped([this, handler = handlers[i]] { (this->*handler)(); });
}

void GameManager::OnDisabled() {
  for (Subscription& s : inputSubscriptions) s.Reset();
  for (Subscription& s : levelSubscriptions) s.Reset();
}

}  // namespace sj
