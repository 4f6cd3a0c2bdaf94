// Per-scene bookkeeping shared by the UI components: the enabled canvases, a version that moves
// whenever a UI component is enabled or disabled (so canvases know their tree changed) and the
// cached main camera that world-space canvases project through.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ref.h"

namespace sj {

class Camera;
class Scene;
class UiCanvas;

struct UiSceneState {
  std::vector<UiCanvas*> Canvases;
  std::uint64_t StructureVersion = 0;
  std::uint64_t NextCanvasSequence = 1;
  Ref<Camera> MainCamera;  // cached so world-space canvases do not search every frame
};
UiSceneState& UiState(Scene& scene);
// The camera world-space canvases project through: Camera::Main, cached while it stays valid.
Camera* UiMainCamera(Scene& scene);

}  // namespace sj
