// AudioManager: the game's one way to sound. Music and effects play on their own sources with
// mute switches kept in the store ("MusicMuted", "SFXMuted"); one-shots are spaced out so a burst
// of events is not a wall of noise; music cross-fades between clips and loops through packs.
#pragma once

#include <vector>

#include "game/audio/audio_pack.h"
#include "game/audio/audio_type.h"
#include "game/core/singleton_component.h"
#include "platform/core/routine.h"

namespace sj {

class AudioClip;
class AudioSource;

class AudioManager : public SingletonComponent<AudioManager> {
 public:
  static constexpr const char* MUSIC_MUTED_KEY = "MusicMuted";
  static constexpr const char* SFX_MUTED_KEY = "SFXMuted";

  // Set before the manager is created; default to the scene's audio module's two sources.
  AudioSource* musicAudioSource = nullptr;
  AudioSource* sfxAudioSource = nullptr;
  // Minimum real seconds between any two one-shots, and between two plays of one clip.
  float allAudioMinTimeBetweenPlayback = 0.03f;
  float oneAudioMinTimeBetweenPlayback = 0.08f;

  // The base's registration, the sources, then the stored mute states.
  void OnCreated() override;

  bool MusicMuted() const { return musicMuted; }
  void SetMusicMuted(bool muted);
  bool SFXMuted() const { return sfxMuted; }
  void SetSFXMuted(bool muted);

  void Mute(AudioType type);
  void UnMute(AudioType type);
  void ToggleMute(AudioType type);
  void MuteMusic() { Mute(AudioType::Music); }
  void UnMuteMusic() { UnMute(AudioType::Music); }
  void MuteSFX() { Mute(AudioType::SFX); }
  void UnMuteSFX() { UnMute(AudioType::SFX); }

  // Plays the clip once on the type's source at `volumeScale` (the source's volume when left
  // out), unless a one-shot played too recently or this clip is still within its own spacing.
  // Returns whether it played.
  bool PlayOneShot(const AudioClip* audioClip, AudioType type, float volumeScale);
  bool PlayOneShot(const AudioClip* audioClip, AudioType type);
  bool PlayOneShotMusic(const AudioClip* audioClip) { return PlayOneShot(audioClip, AudioType::Music); }
  bool PlayOneShotSFX(const AudioClip* audioClip) { return PlayOneShot(audioClip, AudioType::SFX); }
  // By clip name, through the scene's audio module (at the effects source's volume when left out).
  bool PlayOneShotSFX(std::string_view clipName);
  bool PlayOneShotSFX(std::string_view clipName, float volumeScale);

  // Fades what the source plays out over half of `fadeTime`, waits `delayTime` real seconds,
  // then starts `audioClip` and fades it in to `volumeScale`. A new fade abandons a running one
  // at whatever volume it reached.
  void PlayFading(AudioSource& source, float fadeTime, const AudioClip* audioClip,
                  float delayTime, float volumeScale);
  void PlayFading(AudioSource& source, float fadeTime, const AudioClip* audioClip,
                  float delayTime = 0);
  void PlayFading(AudioType type, float fadeTime, const AudioClip* audioClip);

  // Plays the pack's clips one after another for ever (each one's length plus a second apart).
  // The pack must outlive the manager or the next PlayAudioPack.
  void PlayAudioPack(AudioPack& audioPack, AudioType type);

  AudioSource* Source(AudioType type) const;
  // Whether the clip is still within its own spacing.
  bool RecentlyPlayed(const AudioClip* audioClip) const;

 private:
  Routine FadeRoutine(AudioSource& source, float fadeTime, const AudioClip* clip, float delayTime,
                      float volumeScale);
  Routine ForgetClipRoutine(const AudioClip* clip);
  Routine PackRoutine(AudioPack& pack, AudioType type);

  bool musicMuted = false;
  bool sfxMuted = false;
  std::vector<const AudioClip*> recentlyPlayedAudioClips;
  double lastPlaybackTime = -1e9;  // the first one-shot always plays
  RoutineHandle playFadingProcess;
  RoutineHandle packProcess;
};

}  // namespace sj
