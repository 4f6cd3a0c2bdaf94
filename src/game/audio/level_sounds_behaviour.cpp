/*
 * Plays one sound for the level manager's win event and one for its lose event, listening only
 * while the component is enabled.
 */
#include "game/audio/level_sounds_behaviour.h"

#include "game/audio/game_sounds.h"
#include "game/core/level_manager.h"

namespace sj {

void LevelSoundsBehaviour::OnEnabled() { Subscribe(); }

void LevelSoundsBehaviour::OnFirstFrame() { Subscribe(); }

void LevelSoundsBehaviour::OnDisabled() {
  winSubscription.Reset();
  loseSubscription.Reset();
}

void LevelSoundsBehaviour::Subscribe() {
  // The two subscriptions are made and reset together, so the win one answers for both and the
  // second call of Subscribe does nothing.
  if (winSubscription) return;
  LevelManager* manager = LevelManager::Instance(GetScene());
  if (!manager) return;
  Scene& scene = GetScene();
  winSubscription = manager->OnLevelWin.SubscribeScoped([&scene] { PlayGameSound(scene, WIN_SOUND); });
  loseSubscription =
      manager->OnLevelLose.SubscribeScoped([&scene] { PlayGameSound(scene, LOSS_SOUND); });
}

}  // namespace sj
