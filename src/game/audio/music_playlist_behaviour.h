// MusicPlaylistBehaviour: the scene's music. On its first frame it cross-fades the music source
// into its pack's selected clip through the audio manager; a pack of one clip loops it, a longer
// one cross-fades on to the next clip whenever one ends. The game scene sets its pack up.
#pragma once

#include <optional>
#include <string>

#include "game/audio/audio_pack.h"
#include "platform/core/component.h"

namespace sj {

class MusicPlaylistBehaviour : public Component {
 public:
  static constexpr float FADE_SECONDS = 2.f;

  // Set on the component: the playlist and its name for the log line.
  std::optional<AudioPack> Pack;
  std::string PackName;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void PlayClip(const AudioClip* clip);

  bool started = false;
};

}  // namespace sj
