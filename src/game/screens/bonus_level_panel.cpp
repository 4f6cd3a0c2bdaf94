/*
 * The feathers start as the opening begins, the closing timer once it has ended.
 */
#include "game/screens/bonus_level_panel.h"

#include "platform/render/particle_system.h"

namespace sj {

void BonusLevelPanel::OnOpen() {
  if (ParticleSystem* feathers = FeathersParticleSystem.Get()) feathers->Play();
}

void BonusLevelPanel::OnOpenEnd() {
  // A timer left from an earlier opening would close this one early.
  StopRoutine(closing);
  closing = StartRoutine(CloseLater());
}

Routine BonusLevelPanel::CloseLater() {
  co_await WaitSeconds{SHOWN_SECONDS};
  Close();
}

}  // namespace sj
