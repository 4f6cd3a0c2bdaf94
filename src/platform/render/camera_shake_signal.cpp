#include "platform/render/camera_shake_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sj {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// A well-spread phase in 0..2pi for wave `index` of impulse `seed`, so repeated shakes differ
// without drawing from the game's shared random generator.
float SeedPhase(std::uint32_t seed, std::uint32_t index) {
  std::uint32_t h = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u) * kTwoPi;
}

}  // namespace

float CameraShakeSignal::Envelope(float seconds) const {
  if (seconds < 0.f || seconds >= Duration()) return 0.f;
  if (seconds < Attack) {
    const float u = seconds / Attack;
    return u * u * (3.f - 2.f * u);
  }
  seconds -= Attack;
  if (seconds < Sustain) return 1.f;
  seconds -= Sustain;
  const float u = Decay > 0.f ? std::clamp(seconds / Decay, 0.f, 1.f) : 1.f;
  // Quick at first and settling softly, like a struck body coming to rest.
  return (1.f - u) * (1.f - u);
}

void CameraShakeSignal::Sample(float seconds, float frequencyGain, std::uint32_t seed,
                               glm::vec3& position, glm::vec3& rotationDegrees) const {
  position = glm::vec3(0.f);
  rotationDegrees = glm::vec3(0.f);
  const float envelope = Envelope(seconds);
  if (envelope <= 0.f) return;
  std::uint32_t index = 0;
  auto sum = [&](const std::vector<ShakeWave>& waves) {
    float value = 0.f;
    for (const ShakeWave& w : waves)
      value += w.Amplitude * std::sin(kTwoPi * w.Frequency * frequencyGain * seconds + w.Phase +
                                      SeedPhase(seed, index++));
    return value * envelope;
  };
  for (int axis = 0; axis < 3; ++axis) position[axis] = sum(Position[axis]);
  for (int axis = 0; axis < 3; ++axis) rotationDegrees[axis] = sum(Rotation[axis]);
}

}  // namespace sj
