/*
 * Prefers the assigned camera over the scene's main one; the static overload looks for a manager
 * first.
 */
#include "game/camera/camera_manager.h"

namespace sj {

Camera* CameraManager::ProjectionCamera() const {
  if (Camera* camera = ActiveCamera.Get()) return camera;
  return Camera::Main(GetScene());
}

Camera* CameraManager::ProjectionCamera(Scene& scene) {
  if (CameraManager* manager = Instance(scene)) return manager->ProjectionCamera();
  return Camera::Main(scene);
}

}  // namespace sj
