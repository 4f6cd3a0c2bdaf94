/*
 * Adds up the rig's running impulses, each sampled at its own age and scaled by its amplitude,
 * then scales both sums by Gain.
 */
#include "platform/render/camera_impulse_listener.h"

#include "platform/core/scene.h"
#include "platform/render/camera_rig.h"
#include "platform/render/camera_shake_signal.h"

namespace sj {

void CameraImpulseListener::Sample(glm::vec3& position, glm::vec3& rotationDegrees) const {
  position = glm::vec3(0.f);
  rotationDegrees = glm::vec3(0.f);
  const auto* rig = GetScene().GetModule<CameraRig>();
  // Both outputs are already zero here, so a scene without a rig gets no shake.
  if (!rig) return;
  for (const CameraRig::Impulse& impulse : rig->Impulses()) {
    glm::vec3 p, r;
    impulse.Signal->Sample(rig->ImpulseAge(impulse), impulse.FrequencyGain, impulse.Seed, p, r);
    position += p * impulse.Amplitude;
    rotationDegrees += r * impulse.Amplitude;
  }
  position *= Gain;
  rotationDegrees *= Gain;
}

}  // namespace sj
