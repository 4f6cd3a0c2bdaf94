// The game's sound effects by name (the WAVs of assets/audio/) and the calls that play them
// through the audio manager, so every sound is spaced and muted the same way. Without an audio
// manager in the scene nothing plays.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace sj {

class Scene;

inline constexpr std::string_view PUNCH_SOUND = "punch_whoosh";
inline constexpr std::array<std::string_view, 3> HIT_SOUNDS{"hit_thump_1", "hit_thump_2",
                                                            "hit_thump_3"};
inline constexpr std::string_view COIN_SOUND = "coin_pickup";
inline constexpr std::string_view CLICK_SOUND = "ui_click";
inline constexpr std::string_view WIN_SOUND = "win_jingle";
inline constexpr std::string_view LOSS_SOUND = "loss_sting";

// Every effect above, for loading them before play starts.
std::span<const std::string_view> GameSoundNames();

// Plays the effect once; false when there is no manager, the clip is missing or the manager's
// spacing dropped it.
bool PlayGameSound(Scene& scene, std::string_view clipName);
bool PlayGameSound(Scene& scene, std::string_view clipName, float volumeScale);
// The next of the three thumps: a run of blows takes turns, so the per-clip spacing lets a quick
// second blow sound too.
bool PlayHitSound(Scene& scene);

}  // namespace sj
