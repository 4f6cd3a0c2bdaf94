// BonusLevelPanel: the short banner of a bonus (piñata) part, with a burst of feathers; it
// closes itself a moment after it has opened.
#pragma once

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/panels.h"

namespace sj {

class ParticleSystem;

class BonusLevelPanel : public PanelBase {
 public:
  static constexpr float SHOWN_SECONDS = 1.5f;
  Ref<ParticleSystem> FeathersParticleSystem;

 protected:
  void OnOpen() override;
  void OnOpenEnd() override;

 private:
  Routine CloseLater();
  RoutineHandle closing;
};

}  // namespace sj
