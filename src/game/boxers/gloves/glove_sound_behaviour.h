// GloveSoundBehaviour: the whoosh of the player's own glove leaving the hand, through the audio
// manager. The player controller adds it to each of its gloves beside the vibration; the thump
// of a landed blow is the struck boxer's health's to play.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class GloveLauncherBehaviour;

class GloveSoundBehaviour : public Component {
 public:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  GloveLauncherBehaviour* gloveLauncher = nullptr;  // on this object
  Subscription shotSubscription;
};

}  // namespace sj
