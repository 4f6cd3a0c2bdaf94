// The two kinds of sound the audio manager keeps apart: music and sound effects, each with its
// own source and its own stored mute switch.
#pragma once

namespace sj {

enum class AudioType { Music = 0, SFX = 1 };

}  // namespace sj
