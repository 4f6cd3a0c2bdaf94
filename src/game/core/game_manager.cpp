#include "game/core/game_manager.h"

#include "game/core/level_manager.h"

namespace sj {

void GameManager::OnEnabled() {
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
  LevelManager* manager = levelManager.Get();
  levelManager.Reset();
  if (!manager) return;
  const auto events = manager->Events();
  for (std::size_t i = 0; i < events.size(); ++i) events[i].Raised->Unsubscribe(levelTokens[i]);
  levelTokens = {};
}

}  // namespace sj
