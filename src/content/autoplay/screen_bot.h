// The screens' half of --autoplay: a finger that does what a player would do between the fights,
// through the input module. On the start screen it taps the upgrades the coins pay for, cheapest
// first, then starts the level (and resumes a level paused after a revive); it makes the gesture
// each tutorial hint shows, revives once per level when the lose screen offers it, continues from
// the win and lose screens, accepts the simulated consent banner, and closes a simulated advert
// once its countdown is over. The fighting is the level loop bot's, which holds its finger while
// this one plays the tutorial.
#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "content/screens/screens_setup.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class LevelLoopBot;
class PowerupButtonBehaviour;
class UiButton;

class ScreenBot : public Component {
 public:
  static constexpr int FINGER_ID = 8;
  // Real seconds a screen stays up before the bot taps it, so a run can be watched.
  float SecondsBeforeTap = 0.8f;
  // Frames between two tries of a tutorial gesture (a glove may still be out).
  int FramesBetweenGestures = 45;
  GameScreens Screens;
  // Held off the joystick while a tutorial step waits; may be empty.
  Ref<LevelLoopBot> Fighter;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  bool BuyUpgrade();
  bool Ready(const void* thing);
  void Tap(glm::vec2 at);
  void Tap(const UiButton& button);
  void TapJoystickArea();
  bool PlayTutorial();
  void Flick();

  Subscription startSubscription;
  const void* waitingFor = nullptr;  // the screen (or advert) the delay is counted for
  double waitingSince = 0.0;
  bool revivedThisLevel = false;
  bool shopping = true;  // on this visit of the start screen
  Ref<PowerupButtonBehaviour> tapped;
  int tappedLevel = 0;
  // The tutorial gesture under way: pointer offsets from the landing point, one per frame.
  std::array<glm::vec2, 8> gesture{};
  int gestureFrame = -1;  // the next point to send; negative between gestures
  int gestureCooldown = 0;
};

}  // namespace sj
