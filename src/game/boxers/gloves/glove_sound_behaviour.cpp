/*
 * Plays the punch sound whenever the launcher on the same object reports a shot; the subscription
 * lasts only while the component is enabled, and without a launcher nothing is subscribed.
 */
#include "game/boxers/gloves/glove_sound_behaviour.h"

#include "game/audio/game_sounds.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"

namespace sj {

void GloveSoundBehaviour::OnCreated() { gloveLauncher = GetComponent<GloveLauncherBehaviour>(); }

void GloveSoundBehaviour::OnEnabled() {
  if (!gloveLauncher) return;
  Scene& scene = GetScene();
  shotSubscription =
      gloveLauncher->OnGloveShot.SubscribeScoped([&scene] { PlayGameSound(scene, PUNCH_SOUND); });
}

void GloveSoundBehaviour::OnDisabled() { shotSubscription.Reset(); }

}  // namespace sj
