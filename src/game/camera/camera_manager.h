// Names the camera that turns world positions into screen positions (the text pop-ups use it).
// A singleton manager; the scene sets ActiveCamera, and the main camera stands in without one.
#pragma once

#include "game/core/singleton_component.h"
#include "platform/render/camera.h"
#include "platform/core/ref.h"

namespace sj {

class CameraManager : public SingletonComponent<CameraManager> {
 public:
  Ref<Camera> ActiveCamera;

  // ActiveCamera, or the scene's main camera when it is empty or gone; null when neither exists.
  Camera* ProjectionCamera() const;
  // The same answer for a scene that may have no camera manager at all.
  static Camera* ProjectionCamera(Scene& scene);
};

}  // namespace sj
