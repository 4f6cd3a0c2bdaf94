/*
 * Builds playlists from JSON and walks a cursor through them. LoadAudioPack finds and reads the
 * file, then ParseAudioPack checks its fields and resolves clip names through the audio module.
 * The pack holds plain pointers to those clips and does not own them. Next and Previous share
 * Move, which keeps the cursor inside the list.
 */
#include "game/audio/audio_pack.h"

#include <filesystem>

#include "platform/core/data_files.h"
#include "platform/core/data_reader.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/devices/audio.h"

namespace sj {

// With three clips and the cursor at 2, a step of 1 gives 0 when looping and stays at 2 otherwise.
const AudioClip* AudioPack::Move(int step, bool loop) {
  const int count = int(audioClips.size());
  if (count == 0) return nullptr;
  int index = selectedAudioClipIndex + step;
  if (loop) {
    index %= count;
    // The remainder of a negative number is negative in C++: from 0, a step of -1 gives -1 % 3 =
    // -1, and adding 3 makes it 2, the last clip.
    if (index < 0) index += count;
  } else {
    index = index < 0 ? 0 : (index >= count ? count - 1 : index);
  }
  selectedAudioClipIndex = index;
  return audioClips[std::size_t(index)];
}

const AudioClip* AudioPack::Next(bool loop) { return Move(1, loop); }
const AudioClip* AudioPack::Previous(bool loop) { return Move(-1, loop); }

const AudioClip* AudioPack::GetRandom(Random& random) const {
  if (audioClips.empty()) return nullptr;
  return audioClips[std::size_t(random.Range(0, int(audioClips.size())))];
}

const AudioClip* AudioPack::SelectedAudioClip() const {
  if (audioClips.empty()) return nullptr;
  // The index needs no range check: it starts at 0, and only Reset and Move change it.
  return audioClips[std::size_t(selectedAudioClipIndex)];
}

std::optional<AudioPack> ParseAudioPack(std::string_view text, std::string_view source,
                                        AudioModule& audio, Log& log) {
  DataReader reader(std::string(source), "audio pack left out");
  std::optional<AudioPack> pack;
  if (reader.Parse(text) && reader.Root().Object()) {
    DataField root = reader.Root();
    root.KnownKeys({"default", "clips"});
    const AudioClip* defaultClip = nullptr;
    // The default is optional: an absent or empty name leaves it null without a warning.
    if (auto name = root["default"].TextOr("", {0, 64}); name && !name->empty()) {
      defaultClip = audio.Clip(*name);
      if (!defaultClip) root["default"].Warning("no such clip, the pack has no default");
    }
    std::vector<const AudioClip*> clips;
    if (root["clips"].List({1, 256})) {
      for (const DataField& item : root["clips"].Items()) {
        const std::optional<std::string> name = item.Text({1, 64});
        if (!name) continue;
        if (const AudioClip* clip = audio.Clip(*name))
          clips.push_back(clip);
        else
          item.Warning("no such clip, left out of the pack");
      }
    }
    // Clips already gathered are dropped if the reader failed on a field, so a faulty file gives
    // no half-built pack. An unknown clip name is just a warning.
    if (!reader.Failed()) pack = AudioPack(defaultClip, std::move(clips));
  }
  // Runs on success as well as failure, so the warnings of a pack that did load still reach the
  // log.
  reader.LogTo(log);
  return pack;
}

std::optional<AudioPack> LoadAudioPack(std::string_view name, AudioModule& audio, Log& log) {
  const std::filesystem::path file =
      std::filesystem::path(audio.Directory()) / "packs" / (std::string(name) + ".json");
  std::string problem;
  const std::optional<std::string> text = ReadDataFile(file, problem);
  // A file that can't be read is logged here, because the parser, which reports everything else,
  // never gets to run.
  if (!text) {
    log.Error(DataFileName(file) + ": " + problem + "; audio pack left out");
    return std::nullopt;
  }
  return ParseAudioPack(*text, DataFileName(file), audio, log);
}

}  // namespace sj
