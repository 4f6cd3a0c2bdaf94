// Turns its object every frame so that its forward axis points at the main camera (world up
// kept): world-space widgets such as health bars face the player.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class LookAtCameraBehaviour : public Component {
 public:
  // The camera being faced, or null while the scene has no main camera.
  Transform* CameraTransform() const;

  void OnCreated() override;
  void OnFrame() override;

 private:
  // Taken when created; looked up again whenever it is missing (the camera may come later or be
  // replaced).
  bool FindCamera();

  Ref<SceneObject> mainCamera;
};

}  // namespace sj
