/*
 * Records a boxer's death through one scoped subscription, dropped before each switch so that a
 * former boxer's death cannot set the flag.
 */
#include "game/camera/death_camera_behaviour.h"

namespace sj {

void DeathCameraBehaviour::SetBoxerBehaviour(BoxerBehaviour* boxer, Event<>* onDied) {
  diedSubscription.Reset();
  boxerBehaviour = boxer;
  heardDeath = false;
  if (onDied) diedSubscription = onDied->SubscribeScoped([this] { heardDeath = true; });
}

void DeathCameraBehaviour::OnDestroyed() { diedSubscription.Reset(); }

}  // namespace sj
