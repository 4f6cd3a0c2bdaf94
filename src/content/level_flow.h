// Stands in for the start, win and lose screens until they exist: a prepared level starts on the
// first touch of the joystick area, and a won or lost level completes after a short pause (a
// lost one is then rebuilt by the level controller). The game scene places it beside the managers.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class Joystick;
class LevelManager;

class LevelFlow : public Component {
 public:
  // Real seconds a result stays on screen before the level completes.
  float SecondsAfterWin = 1.f;
  float SecondsAfterLoss = 1.f;
  // The touch area that starts a level; the level controller's joystick when empty.
  Ref<::sj::Joystick> Joystick;

  void OnEnabled() override;
  // Catches a level manager or joystick made after this component in the same frame.
  void OnFirstFrame() override;
  void OnDisabled() override;

 private:
  void Subscribe();
  void OnTouch();
  Routine CompleteAfter(float seconds);

  Ref<LevelManager> levels;
  Subscription touchSubscription;
  Subscription winSubscription;
  Subscription loseSubscription;
};

}  // namespace sj
