/*
 * Routes sound through two sources, one for music and one for effects, with Source choosing
 * between them. Direct plays all end in the three-argument PlayOneShot, which applies the spacing
 * rules and starts a routine that later forgets the clip. Fades and packs run as routines too,
 * each kind held in a single handle, so starting a new one stops the one before. Mute states live
 * in the members, the preference store and the sources, and Mute and UnMute keep the three in
 * step.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/devices/audio.h"

namespace sj {

void AudioManager::OnCreated() {
  SingletonComponent<AudioManager>::OnCreated();
  if (AudioModule* audio = GetScene().GetModule<AudioModule>()) {
    if (!musicAudioSource) musicAudioSource = &audio->Music();
    if (!sfxAudioSource) sfxAudioSource = &audio->Effects();
  }
  PreferenceStore& prefs = GetScene().Prefs();
  // The sources must be chosen before this, because Mute and UnMute also switch the source. Only a
  // stored 1 mutes; a missing key counts as 0, and the state is written back either way.
  if (prefs.GetInt(MUSIC_MUTED_KEY, 0) == 1) MuteMusic(); else UnMuteMusic();
  if (prefs.GetInt(SFX_MUTED_KEY, 0) == 1) MuteSFX(); else UnMuteSFX();
}

// Records the state and stores it; the source itself is switched by Mute and UnMute.
void AudioManager::SetMusicMuted(bool muted) {
  musicMuted = muted;
  GetScene().Prefs().SetInt(MUSIC_MUTED_KEY, muted ? 1 : 0);
}

void AudioManager::SetSFXMuted(bool muted) {
  sfxMuted = muted;
  GetScene().Prefs().SetInt(SFX_MUTED_KEY, muted ? 1 : 0);
}

void AudioManager::Mute(AudioType type) {
  if (type == AudioType::Music) SetMusicMuted(true); else SetSFXMuted(true);
  if (AudioSource* source = Source(type)) source->SetMuted(true);
}

void AudioManager::UnMute(AudioType type) {
  if (type == AudioType::Music) SetMusicMuted(false); else SetSFXMuted(false);
  if (AudioSource* source = Source(type)) source->SetMuted(false);
}

void AudioManager::ToggleMute(AudioType type) {
  const bool muted = type == AudioType::Music ? musicMuted : sfxMuted;
  if (muted) UnMute(type); else Mute(type);
}

AudioSource* AudioManager::Source(AudioType type) const {
  return type == AudioType::Music ? musicAudioSource : sfxAudioSource;
}

bool AudioManager::RecentlyPlayed(const AudioClip* audioClip) const {
  return std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), audioClip) !=
         recentlyPlayedAudioClips.end();
}

bool AudioManager::PlayOneShot(const AudioClip* audioClip, AudioType type, float volumeScale) {
  AudioSource* source = Source(type);
  if (!audioClip || !source) return false;
  const double now = GetTime().RealNow();
  // Say clip A plays at 0 s with the default gaps: at 0.02 s every clip is refused, at 0.05 s
  // another clip plays but A is still refused, and A is free again after about 0.08 s. A refused
  // call leaves lastPlaybackTime alone, so a stream of refusals can't extend the wait.
  if (now - lastPlaybackTime < allAudioMinTimeBetweenPlayback || RecentlyPlayed(audioClip))
    return false;
  lastPlaybackTime = now;
  source->PlayOneShot(audioClip, volumeScale);
  StartRoutine(ForgetClipRoutine(audioClip));
  return true;
}

bool AudioManager::PlayOneShot(const AudioClip* audioClip, AudioType type) {
  AudioSource* source = Source(type);
  return source && PlayOneShot(audioClip, type, source->Volume());
}

bool AudioManager::PlayOneShotSFX(std::string_view clipName) {
  AudioModule* audio = GetScene().GetModule<AudioModule>();
  return audio && PlayOneShotSFX(audio->Clip(clipName));
}

bool AudioManager::PlayOneShotSFX(std::string_view clipName, float volumeScale) {
  AudioModule* audio = GetScene().GetModule<AudioModule>();
  return audio && PlayOneShot(audio->Clip(clipName), AudioType::SFX, volumeScale);
}

// The clip's presence in the list is its spacing, so it is listed for the length of the wait. It
// is searched for again afterwards because other routines may have changed the list meanwhile.
Routine AudioManager::ForgetClipRoutine(const AudioClip* clip) {
  recentlyPlayedAudioClips.push_back(clip);
  co_await WaitRealSeconds{oneAudioMinTimeBetweenPlayback};
  auto found = std::find(recentlyPlayedAudioClips.begin(), recentlyPlayedAudioClips.end(), clip);
  if (found != recentlyPlayedAudioClips.end()) recentlyPlayedAudioClips.erase(found);
}

void AudioManager::PlayFading(AudioSource& source, float fadeTime, const AudioClip* audioClip,
                              float delayTime, float volumeScale) {
  // Two fades running together would both write volumes. The handle is shared by all sources, so a
  // fade on one source also ends a fade on the other.
  StopRoutine(playFadingProcess);
  playFadingProcess = StartRoutine(FadeRoutine(source, fadeTime, audioClip, delayTime, volumeScale));
}

void AudioManager::PlayFading(AudioSource& source, float fadeTime, const AudioClip* audioClip,
                              float delayTime) {
  PlayFading(source, fadeTime, audioClip, delayTime, source.Volume());
}

void AudioManager::PlayFading(AudioType type, float fadeTime, const AudioClip* audioClip) {
  if (AudioSource* source = Source(type)) PlayFading(*source, fadeTime, audioClip);
}

Routine AudioManager::FadeRoutine(AudioSource& source, float fadeTime, const AudioClip* clip,
                                  float delayTime, float volumeScale) {
  // The floor keeps t / half from dividing by zero when fadeTime is 0.
  const float half = std::max(fadeTime * 0.5f, 1e-4f);
  float t = 1.f - volumeScale;
  if (source.IsPlaying()) {
    const float start = source.Volume();
    while (t <= half) {
      source.SetVolume(glm::mix(start, 0.f, t / half));
      // Unscaled time keeps the fade going at its normal pace when game time is slowed or paused.
      t += GetTime().UnscaledDeltaTime();
      co_await NextFrame{};
    }
    // The delay belongs to the fade-out: a source that was silent starts the new clip without
    // waiting.
    if (delayTime > 0) co_await WaitRealSeconds{delayTime};
  }
  source.Stop();
  source.SetClip(clip);
  source.Play();
  t = 0;
  // With fadeTime 2 and volumeScale 0.6, half is 1, so the volume is 0.3 after half a second.
  while (t <= half) {
    source.SetVolume(glm::mix(0.f, volumeScale, t / half));
    t += GetTime().UnscaledDeltaTime();
    co_await NextFrame{};
  }
  // The loop's last step usually falls short of the end, so the exact target is set here.
  source.SetVolume(volumeScale);
}

void AudioManager::PlayAudioPack(AudioPack& audioPack, AudioType type) {
  StopRoutine(packProcess);
  packProcess = StartRoutine(PackRoutine(audioPack, type));
}

// An empty pack ends the routine; otherwise it runs until StopRoutine. A 30 s clip is followed by
// the next one 31 s later.
Routine AudioManager::PackRoutine(AudioPack& pack, AudioType type) {
  for (;;) {
    const AudioClip* clip = pack.Next(true);
    if (!clip) co_return;
    PlayOneShot(clip, type);
    co_await WaitRealSeconds{clip->Length() + 1.f};
  }
}

}  // namespace sj
