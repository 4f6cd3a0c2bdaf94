#include "content/scenes/main_camera.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/camera_impulse_listener.h"

namespace sj {

Camera& BuildMainCamera(Scene& scene, const MainCameraPlacement& placement) {
  SceneObject& object = scene.CreateObject("Main Camera");
  object.GetTransform().SetPosition(placement.Position);
  object.GetTransform().LookAt(placement.LookAt);
  auto& camera = object.AddComponent<Camera>();
  camera.FieldOfView = placement.FieldOfView;
  camera.NearClip = 0.3f;
  camera.FarClip = 120.f;
  camera.UseGradient = true;
  camera.GradientTop = SKY_TOP;
  camera.GradientBottom = SKY_BOTTOM;
  camera.BackgroundColor = SKY_BOTTOM;
  if (placement.FollowsVirtualCameras) {
    auto& brain = object.AddComponent<CameraBrain>();
    brain.DefaultBlendTime = 0.f;
    object.AddComponent<CameraImpulseListener>();
  }
  return camera;
}

}  // namespace sj
