// The camera rig's module: keeps the scene's virtual cameras, brains and running impulses and
// updates them in the pre-render phase, after every OnAfterFrame (where the game's pivots move),
// so the view is placed before anything is drawn. Rig components add it when the app has not.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/scene.h"

namespace sj {

class CameraBrain;
class VirtualCamera;
struct CameraShakeSignal;
struct ImpulseDefinition;

class CameraRig : public SceneModule {
 public:
  explicit CameraRig(Scene& scene);
  static CameraRig& Of(Scene& scene);

  struct Impulse {
    std::shared_ptr<const CameraShakeSignal> Signal;
    double Start = 0.0;
    float Amplitude = 1.f;
    float FrequencyGain = 1.f;
    std::uint32_t Seed = 0;
    bool RealTime = false;
  };
  void AddImpulse(const ImpulseDefinition& definition, float force);
  const std::vector<Impulse>& Impulses() const { return impulses; }
  // Seconds since an impulse started, on its own clock.
  float ImpulseAge(const Impulse& impulse) const;

  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(CameraBrain& brain);
  void Unregister(CameraBrain& brain);
  std::uint64_t NextActivationStamp() { return ++activationCounter; }

  void OnPreRenderPhase() override;

 private:
  Scene& scene;
  std::vector<VirtualCamera*> cameras;
  std::vector<CameraBrain*> brains;
  std::vector<Impulse> impulses;
  std::uint64_t activationCounter = 0;
  std::uint32_t impulseCounter = 0;
};

}  // namespace sj
