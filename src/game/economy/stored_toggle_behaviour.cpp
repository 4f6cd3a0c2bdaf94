/*
 * Keeps a toggle control and one stored int in step. Creation, a click on the name, a change of
 * the control and ActivateToggle all end in Write, the one place that stores, flushes and raises
 * the event. The control is the source when the player acts and the store is the source when the
 * component is created or enabled, with the store standing in when there is no control.
 */
#include "game/economy/stored_toggle_behaviour.h"

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {
namespace {

constexpr int ON = 1;
constexpr int OFF = 0;

// The store answers a read of another type with the default, so only an int reads the same
// under two different defaults.
bool HoldsInt(const PreferenceStore& store, const std::string& key) {
  // A stored 7 reads as 7 both times; text reads as 1 and then 0, so the two differ.
  return store.GetInt(key, ON) == store.GetInt(key, OFF);
}

}  // namespace

PreferenceStore& StoredToggleBehaviour::Store() const { return GetScene().Prefs(); }

bool StoredToggleBehaviour::IsToggleSet() const { return Store().HasKey(KeyToSet); }

bool StoredToggleBehaviour::GetToggle() const {
  return Store().GetInt(KeyToSet, DefaultValue) == ON;
}

void StoredToggleBehaviour::OnCreated() {
  // Has to come before Write, which replaces an odd value with 1 or 0 and leaves nothing to
  // report.
  ReportUnusableValue();
  const bool isOn = GetToggle();
  if (UiToggle* control = Toggle.Get()) control->SetIsOnWithoutNotify(isOn);
  Write(isOn);
  if (UiText* text = NameText.Get()) text->SetText(KeyToSet);
}

void StoredToggleBehaviour::OnEnabled() {
  UiToggle* control = Toggle.Get();
  // A non-zero token means a subscription is live; a second one would write and raise twice for
  // one change.
  if (!control || binding.token != 0) return;
  control->SetIsOnWithoutNotify(GetToggle());
  // Remembers the control actually subscribed to, so OnDisabled unsubscribes from that one even if
  // Toggle has been pointed elsewhere.
  binding.toggle = Ref<UiToggle>(control);
  binding.token = control->OnValueChanged.Subscribe([this](bool isOn) { OnToggleChange(isOn); });
}

void StoredToggleBehaviour::OnDisabled() {
  if (UiToggle* control = binding.toggle.Get()) control->OnValueChanged.Unsubscribe(binding.token);
  // Cleared even when the control is gone, otherwise the old token would stop the next OnEnabled
  // from subscribing.
  binding = {};
}

void StoredToggleBehaviour::ActivateToggle(bool shouldBeActive) {
  if (UiToggle* control = Toggle.Get()) control->SetIsOnWithoutNotify(shouldBeActive);
  Write(shouldBeActive);
}

void StoredToggleBehaviour::OnToggleNameClick() { ActivateToggle(!ShownState()); }

// The argument is ignored because the state is read back from the control through ShownState.
void StoredToggleBehaviour::OnToggleChange(bool /*isOn*/) { UpdateToggleInStore(); }

void StoredToggleBehaviour::UpdateToggleInStore() { Write(ShownState()); }

bool StoredToggleBehaviour::ShownState() const {
  const UiToggle* control = Toggle.Get();
  return control ? control->IsOn() : GetToggle();
}

void StoredToggleBehaviour::Write(bool isOn) {
  PreferenceStore& store = Store();
  store.SetInt(KeyToSet, isOn ? ON : OFF);
  store.Flush();
  // Raised last, so a listener that reads the key already finds the new state.
  ToggleChange.Raise(isOn);
}

void StoredToggleBehaviour::ReportUnusableValue() const {
  const std::string where = Concat("Stored switch \"", Name(), "\" (key \"", KeyToSet, "\"): ");
  if (!Toggle) GetLog().Warning(where + "no toggle control; the stored value is the state");
  const PreferenceStore& store = Store();
  if (!store.HasKey(KeyToSet)) return;
  if (!HoldsInt(store, KeyToSet)) {
    GetLog().Warning(Concat(where, "holds text or a float, not 0 or 1; read as absent, starting ",
                            GetToggle() ? "on" : "off"));
    // Stops here because the number check below would only see the fallback GetInt returns for a
    // value of another type.
    return;
  }
  const int stored = store.GetInt(KeyToSet);
  if (stored != ON && stored != OFF)
    GetLog().Warning(Concat(where, "holds ", stored, ", not 0 or 1; starting off"));
}

}  // namespace sj
