/*
 * Ties a toggle to the audio or haptic manager in both directions. Bind copies the manager's state
 * to the toggle and subscribes to it; a flip then reaches Set, which writes to the manager, saves
 * the preferences and updates the toggle silently.
 */
#include "game/screens/sound_switch_behaviour.h"

#include "game/audio/audio_manager.h"
#include "game/audio/haptic_manager.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

bool SoundSwitchBehaviour::IsOn() const {
  Scene& scene = GetScene();
  if (Kind == SoundSwitchKind::Vibration) {
    const HapticManager* haptics = HapticManager::Instance(scene);
    return !haptics || !haptics->Muted();
  }
  const AudioManager* audio = AudioManager::Instance(scene);
  // Sound counts as off only when both sources are muted: with music muted and effects audible the
  // switch shows on, and switching it off then mutes both.
  return !audio || !audio->MusicMuted() || !audio->SFXMuted();
}

void SoundSwitchBehaviour::Set(bool isOn) {
  Scene& scene = GetScene();
  if (Kind == SoundSwitchKind::Vibration) {
    HapticManager* haptics = HapticManager::Instance(scene);
    if (!haptics) return;
    haptics->SetMuted(!isOn);
  } else {
    AudioManager* audio = AudioManager::Instance(scene);
    if (!audio) return;
    for (AudioType type : {AudioType::Music, AudioType::SFX})
      isOn ? audio->UnMute(type) : audio->Mute(type);
  }
  scene.Prefs().Flush();
  // Set can also be called from code, so the toggle is brought into line here; notifying would
  // call Set again through the subscription.
  if (UiToggle* toggle = Toggle.Get()) toggle->SetIsOnWithoutNotify(isOn);
  scene.GetLog().Info(Concat("Settings: ", Kind == SoundSwitchKind::Sound ? "sound" : "vibration",
                             isOn ? " on" : " off"));
}

// Shows the manager's state and listens to the switch; safe to run again.
void SoundSwitchBehaviour::Bind() {
  UiToggle* toggle = Toggle.Get();
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(IsOn());
  // Bind runs on enabling and again on the first frame; the existing subscription is kept.
  if (!toggleSubscription)
    toggleSubscription = toggle->OnValueChanged.SubscribeScoped([this](bool isOn) { Set(isOn); });
}

void SoundSwitchBehaviour::OnEnabled() { Bind(); }

void SoundSwitchBehaviour::OnFirstFrame() { Bind(); }

void SoundSwitchBehaviour::OnDisabled() { toggleSubscription.Reset(); }

}  // namespace sj
