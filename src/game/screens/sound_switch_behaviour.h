// SoundSwitchBehaviour: one of the settings screen's on/off switches, bound to the manager it
// controls rather than to a key of its own: the sound switch mutes music and effects through the
// audio manager, the vibration switch mutes the haptic manager. The managers keep the state.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class UiToggle;

enum class SoundSwitchKind { Sound, Vibration };

// Rules:
// - Whenever it is enabled (its screen opening) and on its first frame the switch shows the manager's state without
//   raising anything: sound is on while music or effects are unmuted, vibration while the
//   haptic manager is unmuted.
// - A change of the switch mutes or unmutes (both sources for sound), commits the store at once
//   (a choice survives the game being killed) and logs one line ("Settings: sound off").
// - Without the manager the switch shows on and changes nothing.
class SoundSwitchBehaviour : public Component {
 public:
  // Set on the component.
  SoundSwitchKind Kind = SoundSwitchKind::Sound;
  Ref<UiToggle> Toggle;

  // What the manager says now.
  bool IsOn() const;
  // Writes the state as the player would.
  void Set(bool isOn);

  void OnEnabled() override;
  // Again, for a switch or managers set up after this component in the same frame.
  void OnFirstFrame() override;
  void OnDisabled() override;

 private:
  void Bind();

  Subscription toggleSubscription;
};

}  // namespace sj
