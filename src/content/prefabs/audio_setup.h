// The game scene's sound and vibration: the audio and haptics modules, the game's clips loaded
// ahead, the audio manager (music pack game_music cross-faded in at start) and the haptic manager
// on the managers' object, with their stored mute switches (older keys moved over first), and
// the win and loss sounds. Other scenes that play sounds set up the same managers through it.
#pragma once

namespace sj {

class Scene;
class SceneObject;

inline constexpr const char* GAME_MUSIC_PACK = "game_music";

struct GameAudioOptions {
  bool Music = true;        // the music pack; scenes without play leave it out
  bool LevelSounds = true;  // the win and loss sounds
};

// Idempotent per scene: a scene that has an audio manager already is left as it is.
void SetUpGameAudio(Scene& scene, SceneObject& managers, const GameAudioOptions& options = {});

}  // namespace sj
