// The death camera every boxer carries: the boxer hub tells it who its boxer is, and it hears
// the boxer's death. It shows no camera; DeathCameras and LayersThatBlockView are kept for a
// scene that wants to add one.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"

namespace sj {

class BoxerBehaviour;

// The boxer's death event and the component that owns it. The owner guards the event: once it is
// destroyed, the camera no longer touches the event, not even to unsubscribe.
struct BoxerDeathHook {
  Event<>* OnDied = nullptr;
  Ref<Component> Owner;
};

class DeathCameraBehaviour : public Component {
 public:
  std::vector<Ref<SceneObject>> DeathCameras;
  LayerMask LayersThatBlockView = 0;

  // Stores the boxer and subscribes to its death (the hub passes its health's OnDied). A second
  // call moves the subscription to the new boxer.
  void SetBoxerBehaviour(BoxerBehaviour* boxer, BoxerDeathHook death);
  BoxerBehaviour* GetBoxerBehaviour() const { return boxerBehaviour; }
  // The death camera shown now: always none.
  SceneObject* CurrentDeathCamera() const { return currentDeathCamera.Get(); }
  // Whether the boxer's death has been heard (nothing reads it besides tools and tests).
  bool HasHeardDeath() const { return heardDeath; }

  void OnDestroyed() override;

 private:
  void Unsubscribe();

  BoxerBehaviour* boxerBehaviour = nullptr;
  BoxerDeathHook death;
  EventToken diedToken = 0;
  Ref<SceneObject> currentDeathCamera;
  bool heardDeath = false;
};

}  // namespace sj
