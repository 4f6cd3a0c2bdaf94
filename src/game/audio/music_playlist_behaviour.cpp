/*
 * Starts the pack's selected clip on the music source, then polls that source each frame and moves
 * a longer pack on when it falls silent. Both paths end in PlayClip, which fades through the audio
 * manager and logs the clip.
 */
#include "game/audio/music_playlist_behaviour.h"

#include "game/audio/audio_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/devices/audio.h"

namespace sj {

void MusicPlaylistBehaviour::OnFirstFrame() {
  if (!Pack || !Pack->SelectedAudioClip()) return;
  AudioManager* audio = AudioManager::Instance(GetScene());
  AudioSource* music = audio ? audio->Source(AudioType::Music) : nullptr;
  if (!music) return;
  music->SetLoop(Pack->Clips().size() == 1);
  PlayClip(Pack->SelectedAudioClip());
  started = true;
}

// A clip that ended (never a looping one) hands over to the next.
void MusicPlaylistBehaviour::OnFrame() {
  // The started flag is set only after the first frame found a pack, a clip and a music source, so
  // it also guards the use of Pack here.
  if (!started || Pack->Clips().size() < 2) return;
  AudioManager* audio = AudioManager::Instance(GetScene());
  AudioSource* music = audio ? audio->Source(AudioType::Music) : nullptr;
  if (music && !music->IsPlaying()) PlayClip(Pack->Next(true));
}

void MusicPlaylistBehaviour::PlayClip(const AudioClip* clip) {
  AudioManager* audio = AudioManager::Instance(GetScene());
  if (!audio || !clip) return;
  audio->PlayFading(AudioType::Music, FADE_SECONDS, clip);
  GetScene().GetLog().Info(Concat("music: ", PackName, " plays ", clip->Name()));
}

}  // namespace sj
