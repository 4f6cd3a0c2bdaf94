/*
 * Turns a clip name into a one-shot on the scene's audio manager and reports whether it was
 * accepted. Hit sounds take the same path, with a turn counter kept per scene choosing among the
 * thumps.
 */
#include "game/audio/game_sounds.h"

#include "game/audio/audio_manager.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

constexpr std::array<std::string_view, 8> kAllSounds{
    PUNCH_SOUND, HIT_SOUNDS[0], HIT_SOUNDS[1], HIT_SOUNDS[2],
    COIN_SOUND,  CLICK_SOUND,   WIN_SOUND,     LOSS_SOUND};

struct HitSoundTurn {
  std::size_t Next = 0;
};

}  // namespace

std::span<const std::string_view> GameSoundNames() { return kAllSounds; }

bool PlayGameSound(Scene& scene, std::string_view clipName) {
  AudioManager* audio = AudioManager::Instance(scene);
  return audio && audio->PlayOneShotSFX(clipName);
}

bool PlayGameSound(Scene& scene, std::string_view clipName, float volumeScale) {
  AudioManager* audio = AudioManager::Instance(scene);
  return audio && audio->PlayOneShotSFX(clipName, volumeScale);
}

bool PlayHitSound(Scene& scene) {
  HitSoundTurn& turn = scene.PerScene<HitSoundTurn>();
  const std::string_view clip = HIT_SOUNDS[turn.Next];
  // A refused thump keeps its turn, so the next blow tries the same clip; accepted ones go 0, 1,
  // 2, 0.
  if (!PlayGameSound(scene, clip)) return false;
  turn.Next = (turn.Next + 1) % HIT_SOUNDS.size();
  return true;
}

}  // namespace sj
