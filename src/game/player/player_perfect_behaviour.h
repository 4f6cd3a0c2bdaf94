// PlayerPerfectBehaviour: joins the player's perfect meter to its gloves, the perfect screen and
// the cinematic. Throws charge the meter; the screen's button spends it on a slow-motion close-up
// in which the right glove swells four times and flies a perfect throw through everything.
#pragma once

#include "platform/animation/tween.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sj {

class BoxerBehaviour;
class PerfectBehaviour;
class PerfectPanel;
class PlayerBehaviour;
class ThirdPersonCameraBehaviour;

class PlayerPerfectBehaviour : public Component {
 public:
  static constexpr float CHARGE_PER_THROW = 0.3f;
  static constexpr float SLOW_TIME_SCALE = 0.03f;
  static constexpr float GLOVE_GROWTH = 4.f;

  Ref<::sj::PlayerBehaviour> PlayerBehaviour;
  // A second camera rig, inactive except during the cinematic.
  Ref<ThirdPersonCameraBehaviour> PerfectCloseupCamera;

  // Takes the boxer from the player and subscribes to the meter, the screen and the gloves; a
  // screen that still shows its button (an earlier part's player filled it) fills this meter.
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

  bool IsCinematicRunning() const { return inSequence; }

 private:
  PerfectBehaviour* Meter() const;
  PerfectPanel* Screen() const;
  void HandleGloveLaunched();
  void HandlePerfectUsed();
  void SetCloseupActive(bool active);
  // The cinematic; its waits are real seconds, since the game clock almost stops in it.
  Routine PerfectSequence();
  // Puts time, camera, player and glove back, for a sequence cut short by the level's end.
  void Restore();

  Ref<BoxerBehaviour> boxerBehaviour;
  Subscription gloveLaunched;
  Subscription perfectAvailable;
  Subscription perfectUsed;
  Subscription perfectPressed;
  RoutineHandle sequence;
  Tween gloveTween;
  glm::vec3 gloveScale{1.f};
  bool gloveGrown = false;
  bool timeSlowed = false;
  bool inSequence = false;
};

}  // namespace sj
