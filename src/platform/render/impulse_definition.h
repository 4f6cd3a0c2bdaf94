// What one camera impulse plays: the shake profile and its gains, and which clock it runs on.
// An impulse source holds one and hands it to the camera rig, which copies it into each impulse.
#pragma once

#include <memory>

namespace sj {

struct CameraShakeSignal;

struct ImpulseDefinition {
  // The shake played by GenerateImpulse; replaceable between impulses.
  std::shared_ptr<const CameraShakeSignal> RawSignal;
  float AmplitudeGain = 1.f;
  float FrequencyGain = 1.f;
  // The shake runs in real time rather than game time.
  bool IgnoreTimeScale = false;
};

}  // namespace sj
