// StoredToggleBehaviour: an on/off control on a screen bound to one key of the preference store.
// It comes up showing the stored state, writes every change straight to the store and raises
// ToggleChange with it. Settings and debug screens place it; other code reads the same key.
#pragma once

#include <string>

#include "game/economy/stored_value_event.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sj {

class PreferenceStore;
class UiText;
class UiToggle;

// Rules:
// - The stored state is on exactly when the key holds the int 1; while the key is absent,
//   DefaultValue stands in for it. Any other stored number means off; a key holding text or a
//   float counts as absent. Both are reported once, at creation, with a line naming the key.
// - When created the switch rewrites the key as 1 or 0 (creating it when absent), shows that
//   state on Toggle and raises ToggleChange once with it.
// - Every write of the state stores 1 or 0, commits the store at once (a setting the player
//   chose survives the game being killed) and raises ToggleChange exactly once with the new
//   state. Toggle is set silently, so its own change event never writes a second time.
// - ActivateToggle writes like the player would: Toggle shows the new state, so a later write
//   from the control cannot put back the old one.
// - While disabled it does not hear Toggle; enabled again (its screen reopening) Toggle shows
//   the stored state, which other code may have written meanwhile.
// - Without a Toggle (a warning at creation) the stored state is the state: clicks on the name
//   still flip it.
class StoredToggleBehaviour : public Component {
 public:
  // Set on the component.
  std::string KeyToSet;
  int DefaultValue = 0;  // stands in while the key is absent; 1 means on
  Ref<UiText> NameText;  // shows the key
  Ref<UiToggle> Toggle;

  // Raised with the new state whenever the state is written.
  StoredValueEvent ToggleChange;

  // The key holds a value (of any type).
  bool IsToggleSet() const;
  // The stored state, DefaultValue standing in for an absent key.
  bool GetToggle() const;
  // Writes the state as if the player had set it.
  void ActivateToggle(bool shouldBeActive);
  // The name was clicked: flips the state.
  void OnToggleNameClick();
  // The control's change (bound while this component is enabled).
  void OnToggleChange(bool isOn);
  const std::string& GetToggleString() const { return KeyToSet; }
  // Writes the state the control shows.
  void UpdateToggleInStore();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // The control it listens to, kept together with the subscription so they cannot drift apart.
  struct Binding {
    Ref<UiToggle> toggle;
    EventToken token = 0;
  };

  PreferenceStore& Store() const;
  bool ShownState() const;
  void Write(bool isOn);
  void ReportUnusableValue() const;

  Binding binding;
};

}  // namespace sj
