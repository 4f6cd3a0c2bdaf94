/*
 * Ties together a UI switch, a scene object with its extras and one stored preference. At creation
 * the stored value goes to the objects, and the main object's state then goes to the switch and
 * back to the store. Later changes run from the switch to the objects and the store.
 */
#include "game/creator/scene_object_toggle_edit_behaviour.h"

#include "game/creator/creator_changes.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_graphics.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

std::string SceneObjectToggleEditBehaviour::Key() const {
  const SceneObject* object = SceneObjectToToggle.Get();
  // The key follows the object's name: a renamed object starts without its stored state, and
  // switches on objects of the same name share one entry. Without an object the key is the bare
  // prefix.
  return std::string(TOGGLE_PREFIX) + (object ? object->Name() : std::string());
}

bool SceneObjectToggleEditBehaviour::IsToggleSet() const { return GetScene().Prefs().HasKey(Key()); }

int SceneObjectToggleEditBehaviour::GetToggle() const { return GetScene().Prefs().GetInt(Key(), -1); }

void SceneObjectToggleEditBehaviour::OnCreated() {
  SceneObject* object = SceneObjectToToggle.Get();
  if (!object) return;
  if (IsToggleSet()) {
    const int stored = GetToggle();
    if (stored == 0 || stored == 1)
      SetObjects(stored == 1);
    else
      GetScene().GetLog().Warning("preferences: " + Key() + ": expected 0 or 1; the object keeps its state");
  }
  // Read after the stored value was applied, so the switch shows the restored state. Storing it
  // also creates a missing entry and replaces a damaged one.
  const bool on = object->ActiveSelf();
  if (UiToggle* toggle = Toggle.Get()) toggle->SetIsOnWithoutNotify(on);
  Store(on);
  if (UiText* name = SceneObjectNameText.Get()) name->SetText(object->Name());
}

void SceneObjectToggleEditBehaviour::OnToggleNameClick() {
  UiToggle* toggle = Toggle.Get();
  if (!toggle) return;
  // The switch is set silently and the handler called by hand, so one click is handled once.
  toggle->SetIsOnWithoutNotify(!toggle->IsOn());
  OnToggleChange(toggle->IsOn());
}

void SceneObjectToggleEditBehaviour::OnToggleChange(bool isOn) {
  SetObjects(isOn);
  Store(isOn);
  if (const SceneObject* object = SceneObjectToToggle.Get())
    ReportCreatorChange(GetScene(), "toggle " + object->Name() + (isOn ? " on" : " off"));
}

void SceneObjectToggleEditBehaviour::SetObjects(bool active) {
  if (SceneObject* object = SceneObjectToToggle.Get()) object->SetActive(active);
  for (const Ref<SceneObject>& extra : ExtraSceneObjects)
    if (SceneObject* o = extra.Get()) o->SetActive(active);
}

void SceneObjectToggleEditBehaviour::Store(bool isOn) { GetScene().Prefs().SetInt(Key(), isOn ? 1 : 0); }

}  // namespace sj
