// A stored on/off switch of the creator screen for one scene object and its companions (the
// sun, the joystick, the pop-ups): the state is kept under "Toggle" + the object's name and put
// back when the switch is created on the next run.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class SceneObject;
class UiText;
class UiToggle;

// Rules:
// - Created: a stored 1 switches the objects on, a stored 0 off; any other stored value is a
//   damaged entry (one log line naming the key) and the objects stay as the scene built them.
//   Then the control shows the object's state and that state is stored again.
// - Every change sets the object and each extra object to the same state and stores it.
class SceneObjectToggleEditBehaviour : public Component {
 public:
  static constexpr const char* TOGGLE_PREFIX = "Toggle";

  Ref<SceneObject> SceneObjectToToggle;
  std::vector<Ref<SceneObject>> ExtraSceneObjects;
  Ref<UiText> SceneObjectNameText;
  Ref<UiToggle> Toggle;

  void OnCreated() override;
  void OnToggleNameClick();
  void OnToggleChange(bool isOn);
  // Whether the store holds this switch's key, and its stored value (-1 when absent).
  bool IsToggleSet() const;
  int GetToggle() const;
  std::string Key() const;

 private:
  void SetObjects(bool active);
  void Store(bool isOn);
};

}  // namespace sj
