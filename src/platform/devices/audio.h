// Sound playback for the game's audio manager: WAV clips by name and two sources (music, effects)
// with volume, mute, looping and one-shots, over an `AudioDevice` seam: SDL2_mixer in a window
// run, a silent device that records what was played in headless runs and tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/scene.h"

namespace sj {

class Log;

// A decoded PCM WAV file.
struct WavData {
  int SampleRate = 0;
  int Channels = 0;
  int BitsPerSample = 0;  // of the file; Samples are always 16-bit
  std::size_t FrameCount = 0;
  std::vector<std::int16_t> Samples;  // interleaved by channel
  float Length() const { return SampleRate > 0 ? float(FrameCount) / float(SampleRate) : 0.f; }
};

// Reads an 8 or 16-bit PCM WAV with one or two channels. On failure returns nothing and says why
// in `error` (for a log line that also names the file).
std::optional<WavData> ParseWav(std::span<const std::uint8_t> bytes, std::string& error);

// A sound ready to play: its name, its length and the device's own copy of its samples (none on
// the silent device, or when the device could not take it; then it plays silently).
class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds, std::shared_ptr<void> deviceData)
      : name(std::move(name)), length(lengthSeconds), deviceData(std::move(deviceData)) {}
  const std::string& Name() const { return name; }
  float Length() const { return length; }
  void* DeviceData() const { return deviceData.get(); }

 private:
  std::string name;
  float length;
  std::shared_ptr<void> deviceData;
};

// One sound playing on the device; 0 is "nothing".
using VoiceId = std::uint32_t;

// The seam toward the sound hardware. Volumes are 0..1, already including the source's volume
// and mute. A device has a fixed number of voices; when all are busy the oldest one-shot gives
// way to the new sound.
class AudioDevice {
 public:
  static constexpr int MAX_VOICES = 32;

  virtual ~AudioDevice() = default;
  virtual const char* Name() const = 0;
  // True for a device that makes no sound by design (it keeps no samples).
  virtual bool IsSilent() const { return false; }
  // Makes the device's copy of a decoded file; null when it cannot (the clip then plays silently).
  virtual std::shared_ptr<void> Prepare(const WavData& wav,
                                        std::span<const std::uint8_t> fileBytes) = 0;
  // Starts the clip; returns 0 when nothing could be played.
  virtual VoiceId Play(const AudioClip& clip, std::string_view source, float volume, bool loop) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // False once the voice has ended or was stopped; always false for 0 or an unknown id.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Once per frame with the real seconds that passed.
  virtual void Update(float /*realSeconds*/) {}
};

// What the silent device was asked to play.
struct PlayedSound {
  std::string Clip;
  std::string Source;  // "music" or "effects"
  float Volume = 1;
  bool Loop = false;
};

// Makes no sound: voices last their clip's length on the frame clock, and every play is
// recorded, so headless runs and tests see exactly what would have been heard.
class SilentAudioDevice : public AudioDevice {
 public:
  // The record keeps the first plays of a run; TotalPlayed keeps counting.
  static constexpr std::size_t MAX_RECORDED = 4096;

  const char* Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  std::shared_ptr<void> Prepare(const WavData&, std::span<const std::uint8_t>) override {
    return nullptr;
  }
  VoiceId Play(const AudioClip& clip, std::string_view source, float volume, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void Update(float realSeconds) override;

  const std::vector<PlayedSound>& Played() const { return played; }
  std::size_t TotalPlayed() const { return totalPlayed; }
  void ClearPlayed() { played.clear(); }
  // The current volume of a playing voice, or nothing once it has ended.
  std::optional<float> VoiceVolume(VoiceId voice) const;
  std::size_t PlayingCount() const { return voices.size(); }

 private:
  struct Voice {
    VoiceId Id;
    float Remaining;  // seconds; ignored while looping
    float Volume;
    bool Loop;
  };
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> voices;
  std::vector<PlayedSound> played;
  std::size_t totalPlayed = 0;
  VoiceId lastId = 0;
};

// One of the two places sounds come from. Its clip plays with Play (looping when Loop is on);
// one-shots play over it. Volume and mute apply at once to everything the source is playing.
class AudioSource {
 public:
  AudioSource(AudioDevice& device, std::string name);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::string& Name() const { return name; }

  float Volume() const { return volume; }
  // Clamped to 0..1; a non-finite value is ignored.
  void SetVolume(float value);
  bool Muted() const { return muted; }
  // A muted source keeps playing without sound, so unmuting music resumes where it is.
  void SetMuted(bool value);
  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }
  const AudioClip* Clip() const { return clip; }
  // Takes effect at the next Play.
  void SetClip(const AudioClip* value) { clip = value; }

  // Plays the clip from its start, replacing what the clip was playing. Without a clip, stops.
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Whether the clip started by Play is still sounding (one-shots do not count).
  bool IsPlaying() const;
  // Plays a clip once at Volume × volumeScale over whatever plays. Skipped while muted (it would
  // be over before an unmute could make it heard) and for a null clip.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);

 private:
  struct OneShot {
    VoiceId Id;
    float Scale;
  };
  float Audible(float scale) const { return muted ? 0.f : volume * scale; }
  void ApplyVolumes();

  AudioDevice& device;
  std::string name;
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool muted = false;
  bool loop = false;
  VoiceId mainVoice = 0;
  std::vector<OneShot> oneShots;
};

// The scene's sound service: the device, the clip library and the two sources.
class AudioModule : public SceneModule {
 public:
  // `directory` holds the WAV files; clips are named after their file without ".wav".
  AudioModule(Scene& scene, std::unique_ptr<AudioDevice> device,
              std::string directory = DefaultDirectory());
  ~AudioModule() override;

  static std::string DefaultDirectory();

  AudioSource& Music() { return *music; }
  AudioSource& Effects() { return *effects; }
  AudioDevice& Device() { return *device; }
  const std::string& Directory() const { return directory; }

  // The clip of that name, loaded on first use. Null when the name is not a plain file name or
  // the file is missing or bad; one log line names it and later asks stay quiet.
  const AudioClip* Clip(std::string_view name);
  // Loads the clips now, so the first play of each does not read a file mid-game.
  void Preload(std::span<const std::string_view> names);

  // Conveniences over the sources.
  void PlayEffect(std::string_view clipName, float volumeScale = 1);
  // Loops the clip on the music source (restarts it when it already plays).
  void PlayMusic(std::string_view clipName);

  void OnRenderPhase() override;
  void OnQuitPhase() override;

 private:
  const AudioClip* Load(const std::string& name);

  Scene& scene;
  std::string directory;
  // Declared in this order so sources stop before clips go, and clips go before the device.
  std::unique_ptr<AudioDevice> device;
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;  // null = failed to load
  std::unique_ptr<AudioSource> music;
  std::unique_ptr<AudioSource> effects;
};

// The mixer device on the default output, or null with a log line saying why. `driver` picks an
// SDL audio driver by name ("dummy" plays into nothing, for tests of this backend).
std::unique_ptr<AudioDevice> CreateMixerAudioDevice(Log& log, const char* driver = nullptr);
// The device for a run: silent when headless or when no output can be opened (with a log line).
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless, Log& log);

}  // namespace sj
