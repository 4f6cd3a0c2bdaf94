// A camera shake profile: the raw signal an impulse plays, as sine waves per camera axis under an
// attack/sustain/decay envelope, and the readers of the profiles under assets/camera/. Impulse
// sources carry one; the game's light, medium and heavy shakes are such files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sj {

class Log;

// One sine component of a shake channel.
struct ShakeWave {
  float Frequency = 10.f;  // Hz
  float Amplitude = 0.f;   // units (position) or degrees (rotation)
  float Phase = 0.f;       // radians
};

// A shake profile (the raw signal of an impulse): waves per camera axis of position (x right,
// y up, z forward) and rotation (pitch, yaw, roll in degrees) under an envelope that rises over
// Attack, holds for Sustain and dies away over Decay. A pure function of time, so a shake looks
// the same at any frame rate and is exactly at rest once it is over.
struct CameraShakeSignal {
  std::string Name;
  float Attack = 0.f;
  float Sustain = 0.1f;
  float Decay = 0.3f;
  std::array<std::vector<ShakeWave>, 3> Position;
  std::array<std::vector<ShakeWave>, 3> Rotation;

  float Duration() const { return Attack + Sustain + Decay; }
  float Envelope(float seconds) const;
  // Offsets at `seconds` after the impulse; `seed` varies the phases between impulses.
  void Sample(float seconds, float frequencyGain, std::uint32_t seed, glm::vec3& position,
              glm::vec3& rotationDegrees) const;
};

// Reads a profile from JSON (see assets/camera/). Bad data gives a log line naming the file and
// the field and keeps that field's default; an unreadable file gives a profile without waves.
// (The reader lives in camera_rig.cpp.)
CameraShakeSignal LoadCameraShakeSignal(const std::string& path, Log& log);
CameraShakeSignal ParseCameraShakeSignal(const std::string& json, const std::string& source,
                                         Log& log);
// The standard profiles' files: "light", "medium" or "heavy" under assets/camera/.
std::string CameraShakeAssetPath(const std::string& name);

}  // namespace sj
