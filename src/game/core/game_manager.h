// The framework's base manager: hands every input event of the touch input manager and every
// level event to an overridable handler, so a game-specific manager only overrides what it
// cares about. All handlers are empty here.
#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "game/core/singleton_component.h"
#include "platform/core/event.h"

namespace sj {

class GameManager : public SingletonComponent<GameManager> {
 public:
  // Subscribes the nine input handlers through the scene's input manager, then the ten level
  // handlers to the scene's level manager, each when there is one.
  void OnEnabled() override;
  // Lets go of every handler (nothing to do for a manager that is gone already).
  void OnDisabled() override;

 protected:
  // Input handlers (positions and movements in inches of screen, as the input panel gives them).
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
  void SubscribeInput();

  std::array<Subscription, 9> inputSubscriptions;
  std::array<Subscription, 10> levelSubscriptions;
};

}  // namespace sj
