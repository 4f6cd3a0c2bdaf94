/*
 * Gives access to the scene's UI record and keeps its main camera current, searching again when
 * the cached one is gone, inactive or no longer marked main.
 */
#include "platform/ui/ui_scene_state.h"

#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace sj {

UiSceneState& UiState(Scene& scene) { return scene.PerScene<UiSceneState>(); }

Camera* UiMainCamera(Scene& scene) {
  UiSceneState& state = UiState(scene);
  Camera* cached = state.MainCamera.Get();
  if (cached && cached->IsMain && cached->IsActiveAndEnabled()) return cached;
  Camera* found = Camera::Main(scene);
  state.MainCamera = Ref<Camera>(found);
  return found;
}

}  // namespace sj
