/*
 * Loads WAV clips by name and plays them as music or one-shot effects, through either SDL_mixer or
 * a silent device that only tracks voices. AudioModule owns the device, two sources and a clip
 * cache: a name goes through Clip and Load to ParseWav and the device's Prepare, and the resulting
 * clip is handed to a source, which tracks the voice ids the device returns. Sources refer to the
 * device and to cached clips, so they have to go first at shutdown. Voice id 0 means that nothing
 * plays. The silent device needs Update for its one-shots to end.
 */
#include "platform/devices/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/assets_directory.h"
#include "platform/core/log.h"

namespace sj {

// --- WAV files ---------------------------------------------------------------------------------

namespace {

// 64 MiB, or 67,108,864 bytes. ReadFile refuses larger files before allocating, which also keeps
// the size within the int that Prepare passes to SDL.
constexpr std::size_t MAX_WAV_BYTES = 64u << 20;

// WAV numbers are little-endian; building them byte by byte works whatever the host's byte order
// or the address. The bytes 44 AC 00 00 (hex) give 0xAC44, or 44100. The caller must have checked
// that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
bool Is(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Format {
  int Channels = 0;
  int SampleRate = 0;
  int Bits = 0;
  int BlockAlign = 0;
};

// Expects size bytes to be readable at p, which ParseWav checks first. Accepts only PCM whose
// fields agree with each other, because the sample loop relies on them.
bool ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "the format chunk is too short";
    return false;
  }
  std::uint16_t tag = ReadU16(p);
  // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
  if (tag == 0xFFFE && size >= 40) tag = ReadU16(p + 24);
  if (tag != 1) {
    error = Concat("format ", tag, " is not PCM");
    return false;
  }
  f.Channels = ReadU16(p + 2);
  f.SampleRate = static_cast<int>(ReadU32(p + 4));
  f.BlockAlign = ReadU16(p + 12);
  f.Bits = ReadU16(p + 14);
  if (f.Channels < 1 || f.Channels > 2) {
    error = Concat(f.Channels, " channels (only mono or stereo)");
    return false;
  }
  if (f.Bits != 8 && f.Bits != 16) {
    error = Concat(f.Bits, "-bit samples (only 8 or 16-bit)");
    return false;
  }
  if (f.SampleRate < 4000 || f.SampleRate > 192000) {
    error = Concat("sample rate ", f.SampleRate, " out of range");
    return false;
  }
  // For 16-bit stereo this must be 2 * 16 / 8 = 4. The check also rules out zero, which matters
  // because ParseWav divides by it.
  if (f.BlockAlign != f.Channels * f.Bits / 8) {
    error = "block alignment does not match the channels and sample size";
    return false;
  }
  return true;
}

}  // namespace

std::optional<WavData> ParseWav(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || !Is(bytes.data(), "RIFF") || !Is(bytes.data() + 8, "WAVE")) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return std::nullopt;
  }
  Format format;
  bool haveFormat = false;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  // Each chunk is a four-byte tag, a four-byte size and a body. Unknown tags are skipped, and the
  // loop condition guarantees a whole header, so room cannot underflow.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = ReadU32(chunk + 4);
    const std::size_t room = bytes.size() - at - 8;
    if (Is(chunk, "fmt ")) {
      if (size > room) break;
      if (!ReadFormat(chunk + 8, size, format, error)) return std::nullopt;
      haveFormat = true;
    } else if (Is(chunk, "data")) {
      // Streaming writers leave the size at its maximum; take what the file holds.
      data = chunk + 8;
      dataSize = std::min<std::size_t>(size, room);
    }
    // A body that runs past the end leaves no place for another header, so the walk stops with
    // what it has found.
    if (size > room) break;
    // Bodies are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1u);
  }
  if (!haveFormat) {
    error = "no format chunk";
    return std::nullopt;
  }
  if (!data) {
    error = "no data chunk";
    return std::nullopt;
  }
  WavData wav;
  wav.SampleRate = format.SampleRate;
  wav.Channels = format.Channels;
  wav.BitsPerSample = format.Bits;
  // Integer division drops a partial last frame: 10 bytes at 4 per frame give 2 frames.
  wav.FrameCount = dataSize / static_cast<std::size_t>(format.BlockAlign);
  if (wav.FrameCount == 0) {
    error = "no samples";
    return std::nullopt;
  }
  const std::size_t count = wav.FrameCount * static_cast<std::size_t>(format.Channels);
  wav.Samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // 8-bit WAV samples are unsigned around 128, so 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    wav.Samples[i] = format.Bits == 16 ? static_cast<std::int16_t>(ReadU16(data + 2 * i))
                                       : static_cast<std::int16_t>((int(data[i]) - 128) << 8);
  }
  return wav;
}

// --- Silent device -------------------------------------------------------------------------------

VoiceId SilentAudioDevice::Play(const AudioClip& clip, std::string_view source, float volume,
                                bool loop) {
  // Voices are kept in start order, so the first one that does not loop is the oldest one-shot.
  // Loops are not displaced; when they fill every voice, the new sound gets id 0.
  if (voices.size() >= static_cast<std::size_t>(MAX_VOICES)) {
    auto oldest =
        std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.Loop; });
    if (oldest == voices.end()) return 0;
    voices.erase(oldest);
  }
  ++totalPlayed;
  if (played.size() < MAX_RECORDED)
    played.push_back({clip.Name(), std::string(source), volume, loop});
  if (++lastId == 0) ++lastId;
  voices.push_back({lastId, clip.Length(), volume, loop});
  return lastId;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId voice) const {
  for (const auto& v : voices)
    if (v.Id == voice) return &v;
  return nullptr;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (auto* v = const_cast<Voice*>(Find(voice))) v->Volume = volume;
}

void SilentAudioDevice::Stop(VoiceId voice) {
  std::erase_if(voices, [&](const Voice& v) { return v.Id == voice; });
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const { return voice != 0 && Find(voice); }

std::optional<float> SilentAudioDevice::VoiceVolume(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? std::optional<float>(v->Volume) : std::nullopt;
}

void SilentAudioDevice::Update(float realSeconds) {
  // Loops count down too but are not removed by it; a 0.5 s one-shot ends after two updates of
  // 0.25 s.
  for (auto& v : voices) v.Remaining -= realSeconds;
  std::erase_if(voices, [](const Voice& v) { return !v.Loop && v.Remaining <= 0; });
}

// --- Mixer device --------------------------------------------------------------------------------

namespace {

// One SDL_mixer channel per voice. A voice id carries its channel in the low bits and a serial
// above them, so an old id never controls the sound that reused its channel.
class MixerAudioDevice : public AudioDevice {
 public:
  static constexpr VoiceId CHANNEL_BITS = 6;
  static_assert(MAX_VOICES <= (1 << CHANNEL_BITS));

  ~MixerAudioDevice() override {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  static std::unique_ptr<AudioDevice> Open(Log& log, const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const int failed = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The choice is for this device only; a later one takes the default again.
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (failed != 0) {
      log.Warning(Concat("Audio: no audio device (", SDL_GetError(), ")"));
      return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log.Warning(Concat("Audio: the audio device did not open (", Mix_GetError(), ")"));
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    Mix_AllocateChannels(MAX_VOICES);
    log.Info(Concat("Audio: playing through ", SDL_GetCurrentAudioDriver()));
    return std::make_unique<MixerAudioDevice>();
  }

  MixerAudioDevice() = default;

  const char* Name() const override { return "mixer"; }

  std::shared_ptr<void> Prepare(const WavData&, std::span<const std::uint8_t> fileBytes) override {
    // The mixer decodes the file bytes itself and converts them to the device format, so the
    // parsed samples are not needed. SDL reads the memory in place, and it has to last only for
    // this call; the 1 makes the loader close rw. The deleter frees the chunk with its last
    // reference.
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return nullptr;
    return std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
  }

  VoiceId Play(const AudioClip& clip, std::string_view, float volume, bool loop) override {
    auto* chunk = static_cast<Mix_Chunk*>(clip.DeviceData());
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    // Set before playback, or the sound could begin at the volume of the channel's previous voice.
    Mix_Volume(channel, ToMixer(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    Slot& slot = slots[static_cast<std::size_t>(channel)];
    // With serial 3 on channel 5 the id is 3 * 64 + 5 = 197. The serial is raised first, so the
    // first id is not 0 even on channel 0.
    slot.Id = (++serial << CHANNEL_BITS) | static_cast<VoiceId>(channel);
    slot.Loop = loop;
    slot.Started = serial;
    return slot.Id;
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixer(volume));
  }

  void Stop(VoiceId voice) override {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
  }

  bool IsPlaying(VoiceId voice) const override { return ChannelOf(voice) >= 0; }

 private:
  struct Slot {
    VoiceId Id = 0;
    VoiceId Started = 0;
    bool Loop = false;
  };

  static int ToMixer(float volume) {
    // Maps 0..1 onto 0..128, so 0.5 becomes 64; finite values outside the range are clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  }

  // The channel of a voice that still sounds, or -1.
  int ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    // Takes the channel back out of the id: 197 & 63 = 5. The slot must still hold the full id,
    // otherwise another sound has taken over the channel.
    const int channel = static_cast<int>(voice & ((1u << CHANNEL_BITS) - 1));
    if (channel >= MAX_VOICES || slots[static_cast<std::size_t>(channel)].Id != voice) return -1;
    return Mix_Playing(channel) ? channel : -1;
  }

  // A silent channel, else the one of the oldest one-shot, halted to make room.
  int FreeChannel() {
    int oldest = -1;
    for (int c = 0; c < MAX_VOICES; ++c) {
      if (!Mix_Playing(c)) return c;
      const Slot& s = slots[static_cast<std::size_t>(c)];
      if (!s.Loop && (oldest < 0 || s.Started < slots[static_cast<std::size_t>(oldest)].Started))
        oldest = c;
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
  }

  std::array<Slot, MAX_VOICES> slots{};
  VoiceId serial = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateMixerAudioDevice(Log& log, const char* driver) {
  return MixerAudioDevice::Open(log, driver);
}

// Does not return null: a headless run, or one whose mixer device fails to open, gets the silent
// device.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless, Log& log) {
  if (!headless) {
    if (auto device = CreateMixerAudioDevice(log)) return device;
    log.Warning("Audio: sounds play silently");
  }
  return std::make_unique<SilentAudioDevice>();
}

// --- Sources -------------------------------------------------------------------------------------

AudioSource::AudioSource(AudioDevice& output, std::string sourceName)
    : device(output), name(std::move(sourceName)) {
  oneShots.reserve(AudioDevice::MAX_VOICES);
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetVolume(float value) {
  // clamp would let NaN through, so non-finite values leave the volume unchanged.
  if (!std::isfinite(value)) return;
  volume = std::clamp(value, 0.f, 1.f);
  ApplyVolumes();
}

void AudioSource::SetMuted(bool value) {
  if (muted == value) return;
  muted = value;
  ApplyVolumes();
}

void AudioSource::ApplyVolumes() {
  if (mainVoice) device.SetVolume(mainVoice, Audible(1));
  for (const auto& shot : oneShots) device.SetVolume(shot.Id, Audible(shot.Scale));
}

void AudioSource::Play() {
  // Restarts from the beginning, stopping the previous voice first so that the two do not overlap.
  if (mainVoice) device.Stop(mainVoice);
  mainVoice = clip ? device.Play(*clip, name, Audible(1), loop) : 0;
}

void AudioSource::Stop() {
  if (mainVoice) device.Stop(mainVoice);
  mainVoice = 0;
  for (const auto& shot : oneShots) device.Stop(shot.Id);
  oneShots.clear();
}

bool AudioSource::IsPlaying() const { return device.IsPlaying(mainVoice); }

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  // While muted the one-shot is not started at all, so unmuting a moment later does not bring it
  // in; Play, in contrast, starts its voice regardless.
  if (!oneShot || muted) return;
  if (!std::isfinite(volumeScale)) return;
  volumeScale = std::clamp(volumeScale, 0.f, 1.f);
  std::erase_if(oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.Id); });
  if (VoiceId id = device.Play(*oneShot, name, Audible(volumeScale), false))
    oneShots.push_back({id, volumeScale});
}

// --- Module --------------------------------------------------------------------------------------

namespace {

// Clip names are plain file names, never paths: a name from data must not reach outside the
// audio folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  // Opening at the end makes tellg the file size. A failed tellg gives -1, which becomes a huge
  // value here and is refused by the limit.
  const auto size = static_cast<std::size_t>(file.tellg());
  if (size > MAX_WAV_BYTES) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return bytes;
}

}  // namespace

AudioModule::AudioModule(Scene& owner, std::unique_ptr<AudioDevice> output, std::string folder)
    : scene(owner), directory(std::move(folder)), device(std::move(output)) {
  // Has to come before the sources are made, as they keep a reference to the device.
  if (!device) device = std::make_unique<SilentAudioDevice>();
  music = std::make_unique<AudioSource>(*device, "music");
  effects = std::make_unique<AudioSource>(*device, "effects");
  music->SetLoop(true);
}

AudioModule::~AudioModule() {
  // The sources stop their voices through the device, then the clips release their device data.
  // Both steps need the device still open; as a member it is destroyed after this body.
  music.reset();
  effects.reset();
  clips.clear();
}

std::string AudioModule::DefaultDirectory() { return (AssetsDirectory() / "audio").string(); }

const AudioClip* AudioModule::Clip(std::string_view name) {
  std::string key(name);
  if (key.size() > 4 && key.ends_with(".wav")) key.resize(key.size() - 4);
  if (auto it = clips.find(key); it != clips.end()) return it->second.get();
  const AudioClip* clip = Load(key);
  return clip;
}

const AudioClip* AudioModule::Load(const std::string& name) {
  Log& log = scene.GetLog();
  // The entry is made before any check, so a failure leaves null in the cache, and later requests
  // for the name return null without another read or warning.
  auto& slot = clips[name];
  if (!IsPlainName(name)) {
    log.Warning(
        Concat("Audio: clip name \"", name,
               "\" is not a plain file name (letters, digits, _ and -); the sound is skipped"));
    return nullptr;
  }
  const std::string path = directory + "/" + name + ".wav";
  auto bytes = ReadFile(path);
  if (!bytes) {
    log.Warning(Concat("Audio: ", path, ": cannot read the file; the sound is skipped"));
    return nullptr;
  }
  std::string error;
  auto wav = ParseWav(*bytes, error);
  if (!wav) {
    log.Warning(Concat("Audio: ", path, ": ", error, "; the sound is skipped"));
    return nullptr;
  }
  auto data = device->Prepare(*wav, *bytes);
  if (!data && !device->IsSilent())
    log.Warning(Concat("Audio: ", path, ": the device could not take it; it plays silently"));
  // Made even without device data, so callers still get a clip; the mixer's Play answers 0 for it.
  slot = std::make_unique<AudioClip>(name, wav->Length(), std::move(data));
  return slot.get();
}

void AudioModule::Preload(std::span<const std::string_view> names) {
  for (std::string_view name : names) Clip(name);
}

void AudioModule::PlayEffect(std::string_view clipName, float volumeScale) {
  effects->PlayOneShot(Clip(clipName), volumeScale);
}

void AudioModule::PlayMusic(std::string_view clipName) {
  const AudioClip* clip = Clip(clipName);
  // An unusable name leaves the current music playing.
  if (!clip) return;
  music->SetClip(clip);
  music->SetLoop(true);
  music->Play();
}

// Unscaled time lets silent voices run out at real pace whatever the game's time scale.
void AudioModule::OnRenderPhase() { device->Update(scene.GetTime().UnscaledDeltaTime()); }

void AudioModule::OnQuitPhase() {
  music->Stop();
  effects->Stop();
}

}  // namespace sj
