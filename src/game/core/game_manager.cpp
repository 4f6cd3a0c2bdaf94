#include "game/core/game_manager.h"

#include "game/core/level_manager.h"
#include "game/core/input_manager.h"

namespace sj {

void GameManager::SubscribeInput() {
  InputManager* input = InputManager::Instance(GetScene());
  if (!input) return;
  inputManager = input;
  using Position = void (GameManager::*)(glm::vec2);
  const auto position = [this](Position handler) {
    return [this, handler](glm::vec2 value) { (this->*handler)(value); };
  };
  using Swipe = void (GameManager::*)();
  const auto swipe = [this](Swipe handler) { return [this, handler] { (this->*handler)(); }; };
  inputTokens = {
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

void GameManager::UnsubscribeInput() {
  InputManager* input = inputManager.Get();
  inputManager.Reset();
  if (!input || !input->HasInputPanel()) return;
  input->UnsubscribeOnTap(inputTokens[0]);
  input->UnsubscribeOnInputStart(inputTokens[1]);
  input->UnsubscribeOnInputEnd(inputTokens[2]);
  input->UnsubscribeOnInputMovePosition(inputTokens[3]);
  input->UnsubscribeOnInputMove(inputTokens[4]);
  input->UnsubscribeOnSwipeLeft(inputTokens[5]);
  input->UnsubscribeOnSwipeRight(inputTokens[6]);
  input->UnsubscribeOnSwipeUp(inputTokens[7]);
  input->UnsubscribeOnSwipeDown(inputTokens[8]);
  inputTokens = {};
}

void GameManager::OnEnabled() {
  SubscribeInput();
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) return;
  levelManager = manager;
  // Same order as LevelManager::Events(), so each handler lands on its namesake.
  using Handler = void (GameManager::*)();
  static constexpr Handler handlers[10] = {
      &GameManager::OnLevelInit,      &GameManager::OnLevelAwake,    &GameManager::OnLevelStart,
      &GameManager::OnLevelPause,     &GameManager::OnLevelResume,   &GameManager::OnLevelWin,
      &GameManager::OnLevelLose,      &GameManager::OnLevelComplete, &GameManager::OnLevelChange,
      &GameManager::OnProgressChange,
  };
  const auto events = manager->Events();
  for (std::size_t i = 0; i < events.size(); ++i)
    levelTokens[i] =
        events[i].Raised->Subscribe([this, handler = handlers[i]] { (this->*handler)(); });
}

void GameManager::OnDisabled() {
  UnsubscribeInput();
  LevelManager* manager = levelManager.Get();
  levelManager.Reset();
  if (!manager) return;
  const auto events = manager->Events();
  for (std::size_t i = 0; i < events.size(); ++i) events[i].Raised->Unsubscribe(levelTokens[i]);
  levelTokens = {};
}

}  // namespace sj
