/*
 * Hands its definition and a force to the scene's rig, which runs the shake.
 */
#include "platform/render/camera_impulse_source.h"

#include "platform/render/camera_rig.h"

namespace sj {

void CameraImpulseSource::GenerateImpulse(float force) {
  if (!Definition.RawSignal) return;
  CameraRig::Of(GetScene()).AddImpulse(Definition, force);
}

}  // namespace sj
