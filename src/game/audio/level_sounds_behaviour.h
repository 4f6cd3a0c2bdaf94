// LevelSoundsBehaviour: the level's own sounds, the win jingle and the loss sting, played
// through the audio manager when the level manager raises OnLevelWin or OnLevelLose. The game
// scene puts it beside the managers.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class LevelSoundsBehaviour : public Component {
 public:
  void OnEnabled() override;
  // Catches a level manager made after this component in the same frame.
  void OnFirstFrame() override;
  void OnDisabled() override;

 private:
  void Subscribe();

  Subscription winSubscription;
  Subscription loseSubscription;
};

}  // namespace sj
