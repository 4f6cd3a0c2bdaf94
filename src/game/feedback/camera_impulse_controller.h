// The camera shake with three strengths: swaps the impulse source's raw signal for the light,
// medium or heavy profile and fires one impulse. Held by the effects manager; the glove's hit
// effects and EffectsManager::CameraShake go through it.
#pragma once

#include <memory>

#include "platform/render/camera_impulse_source.h"
#include "platform/render/camera_shake_signal.h"
#include "platform/core/ref.h"

namespace sj {

class Log;

enum class ImpulseType { Light = 0, Medium = 1, Heavy = 2 };

class CameraImpulseController {
 public:
  // The source whose raw signal is swapped; null once it is destroyed.
  CameraImpulseSource* ImpulseSource() const { return impulseSource.Get(); }
  void SetImpulseSource(CameraImpulseSource* source) {
    impulseSource = Ref<CameraImpulseSource>(source);
  }

  void SetSignals(std::shared_ptr<const CameraShakeSignal> light,
                  std::shared_ptr<const CameraShakeSignal> medium,
                  std::shared_ptr<const CameraShakeSignal> heavy);
  // The game's three profiles from assets/camera/ (a bad file is logged and shakes without waves).
  void LoadStandardSignals(Log& log);

  const CameraShakeSignal* LightSignal() const { return lightSignal.get(); }
  const CameraShakeSignal* MediumSignal() const { return mediumSignal.get(); }
  const CameraShakeSignal* HeavySignal() const { return heavySignal.get(); }

  // One shake. A value outside the three keeps whatever signal the source holds, so it repeats
  // the last shake's strength. Nothing happens without a source.
  void GenerateImpulse(ImpulseType impulseType);

 private:
  Ref<CameraImpulseSource> impulseSource;
  std::shared_ptr<const CameraShakeSignal> lightSignal;
  std::shared_ptr<const CameraShakeSignal> mediumSignal;
  std::shared_ptr<const CameraShakeSignal> heavySignal;
};

}  // namespace sj
