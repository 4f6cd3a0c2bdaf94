// StartPanel: the screen before a level is played. It is open at launch and after every
// completed level; the first touch on the joystick area closes it and starts the level. While it
// is open the publisher's cross-promotion shows, and the upgrade screen opens with it.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/panels.h"

namespace sj {

class Joystick;
class UiText;

// Rules:
// - Opening shows the cross-promotion, listens to the joystick's input start, opens the playing
//   screen and, with HasIncremental, the upgrade screen. Closing stops listening.
// - A touch closes the screen, hides the cross-promotion and starts the level (a paused level is
//   resumed by the player's own handling of the same touch).
class StartPanel : public PanelBase {
 public:
  Ref<UiText> BestScoreText;
  // Set by the validated feature switches.
  bool HasIncremental = false;
  // The joystick whose touches start the level; the level settings' joystick when empty.
  Ref<::sj::Joystick> Joystick;

  void OnInputStart(glm::vec2 position);
  // BestScoreText = "Best: <best score>".
  void UpdateLayout();

 protected:
  void OnOpen() override;
  void OnClose() override;

 private:
  ::sj::Joystick* FindJoystick();

  Subscription inputStartSubscription;
};

}  // namespace sj
