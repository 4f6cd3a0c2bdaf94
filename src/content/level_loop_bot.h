// The built-in bot of --autoplay in the game scene: it drives the level loop as a player would
// through the screens (start, play, win, continue), so a headless run shows whole levels pass
// and the stored level move on. It speaks to the level manager only.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class LevelManager;

class LevelLoopBot : public Component {
 public:
  float SecondsBeforeStart = 0.5f;  // the start screen's wait for a touch
  float SecondsOfPlay = 2.f;        // how long a level takes the bot to win
  float SecondsOnWinScreen = 1.f;   // before it presses continue

  int LevelsWon() const { return levelsWon; }

  void OnEnabled() override;
  void OnDisabled() override;
  void OnQuit() override;

 private:
  Routine PlayLevel();

  Ref<LevelManager> levels;
  Subscription initSubscription;
  int levelsWon = 0;
};

}  // namespace sj
