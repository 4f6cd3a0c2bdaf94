/*
 * Fires a camera shake of a chosen strength by putting the matching signal into the impulse source
 * right before it generates. The three signals start out null, so SetSignals or
 * LoadStandardSignals has to run before the first shake.
 */
#include "game/feedback/camera_impulse_controller.h"

#include <utility>

#include "platform/core/log.h"

namespace sj {

void CameraImpulseController::SetSignals(std::shared_ptr<const CameraShakeSignal> light,
                                         std::shared_ptr<const CameraShakeSignal> medium,
                                         std::shared_ptr<const CameraShakeSignal> heavy) {
  lightSignal = std::move(light);
  mediumSignal = std::move(medium);
  heavySignal = std::move(heavy);
}

void CameraImpulseController::LoadStandardSignals(Log& log) {
  auto load = [&](const char* name) {
    return std::make_shared<const CameraShakeSignal>(
        LoadCameraShakeSignal(CameraShakeAssetPath(name), log));
  };
  // C++ leaves the order of these three loads open, so log lines about bad files can come in any
  // order.
  SetSignals(load("light"), load("medium"), load("heavy"));
}

void CameraImpulseController::GenerateImpulse(ImpulseType impulseType) {
  // Fetched anew for each shake, because the source can be destroyed between two of them.
  CameraImpulseSource* source = impulseSource.Get();
  if (!source) return;
  switch (impulseType) {
    case ImpulseType::Heavy:
      source->Definition.RawSignal = heavySignal;
      break;
    case ImpulseType::Medium:
      source->Definition.RawSignal = mediumSignal;
      break;
    case ImpulseType::Light:
      source->Definition.RawSignal = lightSignal;
      break;
  }
  source->GenerateImpulse();
}

}  // namespace sj
