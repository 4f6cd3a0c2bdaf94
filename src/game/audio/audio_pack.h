// AudioPack: a playlist of clips with a cursor, read from a JSON file under assets/audio/packs/
// ({"default": "music_loop", "clips": ["a", "b"]}); the audio manager loops through one.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sj {

class AudioClip;
class AudioModule;
class Log;
class Random;

class AudioPack {
 public:
  AudioPack() = default;
  AudioPack(const AudioClip* defaultClip, std::vector<const AudioClip*> clips)
      : defaultAudioClip(defaultClip), audioClips(std::move(clips)) {}

  // Moves the cursor one clip on / back and gives the clip there. With `loop` the cursor wraps
  // around the ends, without it it stops at them. Null for an empty pack.
  const AudioClip* Next(bool loop);
  const AudioClip* Previous(bool loop);
  // A clip chosen uniformly; the cursor stays.
  const AudioClip* GetRandom(Random& random) const;
  void Reset() { selectedAudioClipIndex = 0; }

  const AudioClip* SelectedAudioClip() const;
  const AudioClip* DefaultAudioClip() const { return defaultAudioClip; }
  std::span<const AudioClip* const> Clips() const { return audioClips; }
  int SelectedIndex() const { return selectedAudioClipIndex; }

 private:
  const AudioClip* Move(int step, bool loop);

  const AudioClip* defaultAudioClip = nullptr;
  std::vector<const AudioClip*> audioClips;
  int selectedAudioClipIndex = 0;
};

// Reads a pack file's text; clips come from `audio` by name. A bad field or a clip that does not
// load is a log line naming the file and field: a missing clip is left out, a file that cannot
// be read gives nothing.
std::optional<AudioPack> ParseAudioPack(std::string_view text, std::string_view source,
                                        AudioModule& audio, Log& log);
// The pack file `name` (without ".json") under the audio folder's packs/.
std::optional<AudioPack> LoadAudioPack(std::string_view name, AudioModule& audio, Log& log);

}  // namespace sj
