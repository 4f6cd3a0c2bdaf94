// GloveVibrationBehaviour: the phone's feel of the player's own gloves: a tap at launch, a heavy
// one on a strike, and (under the old haptics) a light ticking while the glove flies and a tap
// when it is back. The player controller adds it to each of its gloves at run time.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sj {

class GloveLauncherBehaviour;

class GloveVibrationBehaviour : public Component {
 public:
  static constexpr float TICK_SECONDS = 0.1f;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnContact(const ContactEvent& contact) override;

 private:
  void HandleShot();
  void HandleReturned();
  bool UseNewHaptic() const;

  GloveLauncherBehaviour* gloveLauncher = nullptr;  // on this object
  bool isMoving = false;
  double previousVibrationTime = 0.0;
  Subscription shotSubscription;
  Subscription returnedSubscription;
};

}  // namespace sj
