#include "game/camera/death_camera_behaviour.h"

#include <utility>

namespace sj {

void DeathCameraBehaviour::SetBoxerBehaviour(BoxerBehaviour* boxer, BoxerDeathHook hook) {
  Unsubscribe();
  boxerBehaviour = boxer;
  death = std::move(hook);
  heardDeath = false;
  if (!death.OnDied || !death.Owner) return;
  diedToken = death.OnDied->Subscribe([this] { heardDeath = true; });
}

void DeathCameraBehaviour::Unsubscribe() {
  if (diedToken != 0 && death.OnDied && death.Owner) death.OnDied->Unsubscribe(diedToken);
  diedToken = 0;
  death = {};
}

void DeathCameraBehaviour::OnDestroyed() { Unsubscribe(); }

}  // namespace sj
