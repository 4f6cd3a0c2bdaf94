/*
 * Turns the launcher's shot and return events, physics contacts and the frame tick into haptic
 * requests. The shot sets isMoving and the return clears it; that flag gates both the strike and
 * the ticking, so touches of a glove at rest are not felt.
 */
#include "game/boxers/gloves/glove_vibration_behaviour.h"

#include "game/core/level_settings.h"
#include "game/audio/haptic_manager.h"
#include "game/boxers/gloves/glove_launcher_behaviour.h"
#include "platform/physics/physics_contacts.h"
#include "platform/core/scene.h"

namespace sj {
namespace {

// A scene without a haptic manager drops the request, so callers need no check.
void Vibrate(Scene& scene, HapticKind kind) {
  if (HapticManager* haptics = HapticManager::Instance(scene)) haptics->Vibrate(kind);
}

}  // namespace

void GloveVibrationBehaviour::OnCreated() {
  gloveLauncher = GetComponent<GloveLauncherBehaviour>();
}

void GloveVibrationBehaviour::OnEnabled() {
  if (!gloveLauncher) return;
  shotSubscription = gloveLauncher->OnGloveShot.SubscribeScoped([this] { HandleShot(); });
  returnedSubscription =
      gloveLauncher->OnGloveReturned.SubscribeScoped([this] { HandleReturned(); });
}

void GloveVibrationBehaviour::OnDisabled() {
  shotSubscription.Reset();
  returnedSubscription.Reset();
}

bool GloveVibrationBehaviour::UseNewHaptic() const {
  const LevelSettings* settings = FindLevelSettings(GetScene());
  return settings && settings->UseNewHaptic;
}

void GloveVibrationBehaviour::HandleShot() {
  isMoving = true;
  Vibrate(GetScene(), UseNewHaptic() ? HapticKind::Selection : HapticKind::Success);
}

void GloveVibrationBehaviour::HandleReturned() {
  isMoving = false;
  if (!UseNewHaptic()) Vibrate(GetScene(), HapticKind::Success);
}

void GloveVibrationBehaviour::OnContact(const ContactEvent& contact) {
  if (contact.Phase != ContactPhase::Enter || !isMoving) return;
  Vibrate(GetScene(), HapticKind::HeavyImpact);
}

void GloveVibrationBehaviour::OnFrame() {
  if (!isMoving || UseNewHaptic()) return;
  const double now = GetTime().Now();
  // The last tick's time carries over between throws, so a throw starting over 0.1 s after it
  // ticks on its first frame; a frame only 0.05 s after a tick stays quiet.
  if (now - previousVibrationTime <= TICK_SECONDS) return;
  Vibrate(GetScene(), HapticKind::Selection);
  previousVibrationTime = now;
}

}  // namespace sj
