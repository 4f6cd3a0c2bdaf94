// PlayingPanel: the heads-up display while a level is played. It follows the level manager for
// the whole run, open or closed: a win or a loss opens the win or lose screen and plays the
// finish particles, and a start of level 1 opens the tutorial.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class ParticleSystem;
class UiText;

class PlayingPanel : public PanelBase {
 public:
  // Played, in this order, when the level ends.
  std::vector<Ref<ParticleSystem>> FinishParticles;
  Ref<UiText> LevelText;

  void OnGameWin();
  void OnGameLose();
  // At level 1: opens the tutorial and refreshes the level text.
  void OnLevelStart();
  // Back to level 1, started at once without the start screen.
  void ResetLevels();
  // The testers' "Level 1" button: asks first, then ResetLevels (on level 1 already, no question).
  void OnResetLevelsClick();
  void PlayFinishParticles();

 protected:
  void OnInit() override;
  void OnOpen() override;

 private:
  void ShowLevel();

  Subscription winSubscription;
  Subscription loseSubscription;
  Subscription startSubscription;
};

}  // namespace sj
