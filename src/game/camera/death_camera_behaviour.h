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

class DeathCameraBehaviour : public Component {
 public:
  std::vector<Ref<SceneObject>> DeathCameras;
  LayerMask LayersThatBlockView = 0;

  // Stores the boxer and subscribes to its death (the hub passes its health's OnDied, or null
  // for a boxer without health). A second call moves the subscription to the new boxer; the
  // event may die first (its boxer's part torn down) without harm.
  void SetBoxerBehaviour(BoxerBehaviour* boxer, Event<>* onDied);
  BoxerBehaviour* GetBoxerBehaviour() const { return boxerBehaviour; }
  // The death camera shown now: always none.
  SceneObject* CurrentDeathCamera() const { return currentDeathCamera.Get(); }
  // Whether the boxer's death has been heard (nothing reads it besides tools and tests).
  bool HasHeardDeath() const { return heardDeath; }

  void OnDestroyed() override;

 private:
  BoxerBehaviour* boxerBehaviour = nullptr;
  Subscription diedSubscription;
  Ref<SceneObject> currentDeathCamera;
  bool heardDeath = false;
};

}  // namespace sj
