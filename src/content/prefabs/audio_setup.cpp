#include "content/prefabs/audio_setup.h"

#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/audio/haptic_manager.h"
#include "game/audio/level_sounds_behaviour.h"
#include "game/audio/music_playlist_behaviour.h"
#include "game/audio/sound_settings.h"
#include "platform/core/scene.h"
#include "platform/devices/audio.h"
#include "platform/devices/haptics.h"

namespace sj {

void SetUpGameAudio(Scene& scene, SceneObject& managers, const GameAudioOptions& options) {
  if (AudioManager::Instance(scene)) return;
  Log& log = scene.GetLog();
  if (!scene.GetModule<AudioModule>())
    scene.AddModule<AudioModule>(scene, CreateAudioDevice(scene.IsHeadless(), log));
  if (!scene.GetModule<HapticsModule>())
    scene.AddModule<HapticsModule>(scene, CreateHapticsDevice(scene.IsHeadless(), log));
  AudioModule& audio = *scene.GetModule<AudioModule>();
  audio.Preload(GameSoundNames());

  MigrateSoundSettings(scene.Prefs(), log);
  scene.BeginCreation();  // the managers read the store once their tuning values are set
  managers.AddComponent<AudioManager>();
  managers.AddComponent<HapticManager>().MutedKey = HapticManager::HAPTICS_MUTED_KEY;
  if (options.LevelSounds) managers.AddComponent<LevelSoundsBehaviour>();
  if (options.Music) {
    auto& music = managers.AddComponent<MusicPlaylistBehaviour>();
    music.Pack = LoadAudioPack(GAME_MUSIC_PACK, audio, log);
    music.PackName = GAME_MUSIC_PACK;
  }
  scene.EndCreation();
}

}  // namespace sj
