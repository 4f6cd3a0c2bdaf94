// The framework's base manager: hands every level event (and, once the touch input manager is
// in the scene, every input event) to an overridable handler, so a game-specific manager only
// overrides what it cares about. All handlers are empty here.
#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "game/core/singleton_component.h"
#include "platform/event.h"
#include "platform/ref.h"

namespace sj {

class LevelManager;

class GameManager : public SingletonComponent<GameManager> {
 public:
  // Subscribes the ten level handlers to the scene's level manager, when there is one.
  void OnEnabled() override;
  // Unsubscribes them from that manager, when it still exists.
  void OnDisabled() override;

 protected:
  // Input handlers. The touch input manager subscribes them when it is enabled beside this
  // manager; until it exists in the scene nothing calls them.
  virtual void OnTap(glm::vec2 /*screenPosition*/) {}
  virtual void OnInputStart(glm::vec2 /*screenPosition*/) {}
  virtual void OnInputEnd(glm::vec2 /*screenPosition*/) {}
  virtual void OnInputMovePosition(glm::vec2 /*screenPosition*/) {}
  virtual void OnInputMove(glm::vec2 /*delta*/) {}
  virtual void OnSwipeLeft() {}
  virtual void OnSwipeRight() {}
  virtual void OnSwipeUp() {}
  virtual void OnSwipeDown() {}

  // Level handlers, each named like the level manager's event it takes.
  virtual void OnLevelChange() {}
  virtual void OnProgressChange() {}
  virtual void OnLevelInit() {}
  virtual void OnLevelAwake() {}
  virtual void OnLevelStart() {}
  virtual void OnLevelPause() {}
  virtual void OnLevelResume() {}
  virtual void OnLevelWin() {}
  virtual void OnLevelLose() {}
  virtual void OnLevelComplete() {}

 private:
  Ref<LevelManager> levelManager;
  std::array<EventToken, 10> levelTokens{};
};

}  // namespace sj
