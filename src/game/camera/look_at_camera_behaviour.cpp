/*
 * Caches the main camera's object and, on each frame, re-aims its own transform at that camera's
 * position, skipping frames on which none is found.
 */
#include "game/camera/look_at_camera_behaviour.h"

#include "platform/render/camera.h"
#include "platform/core/scene.h"

namespace sj {

Transform* LookAtCameraBehaviour::CameraTransform() const {
  SceneObject* camera = mainCamera.Get();
  return camera ? &camera->GetTransform() : nullptr;
}

bool LookAtCameraBehaviour::FindCamera() {
  if (mainCamera) return true;
  Camera* camera = Camera::Main(GetScene());
  if (!camera) return false;
  mainCamera = Ref<SceneObject>(&camera->Object());
  return true;
}

// A failed lookup here needs no handling, because OnFrame repeats it before using the camera.
void LookAtCameraBehaviour::OnCreated() { FindCamera(); }

void LookAtCameraBehaviour::OnFrame() {
  if (!FindCamera()) return;
  GetTransform().LookAt(mainCamera->GetTransform().Position(), glm::vec3(0, 1, 0));
}

}  // namespace sj
