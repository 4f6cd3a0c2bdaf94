// The creator's camera page: eight sliders place the follow camera (aim offset, rotation under
// its pivot, field of view, framing distance). The record is stored as "CAMERA_INFO"; the
// scene's own placement is kept once as "DEFAULT_CAMERA_INFO" so it can be restored.
#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "game/creator/camera_info.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sj {

class CameraFraming;
class SceneObject;
class UiSlider;
class VirtualCamera;

// Rules:
// - Each camera it takes (CameraToEdit, and every new one FindCamera gives: the follow camera is
//   rebuilt with each level's player): a stored "CAMERA_INFO" is applied, else a stored
//   "DEFAULT_CAMERA_INFO", else the camera's placement becomes "DEFAULT_CAMERA_INFO" (and
//   "CAMERA_INFO" stays unwritten until the first slider change).
// - A stored record that is not a good one (not JSON, a missing or out-of-range number) is
//   skipped with a log line naming the key and field, as if it were absent.
// - Applying sets the camera's rotation, lens and framing distance, aims the framing at the
//   offset (its tracked-object offset) and stores the record as "CAMERA_INFO".
// - Slider changes count only once the sliders show the camera (IsInitialized).
class CameraEditBehaviour : public Component {
 public:
  static constexpr const char* CAMERA_INFO_KEY = "CAMERA_INFO";
  static constexpr const char* DEFAULT_CAMERA_INFO_KEY = "DEFAULT_CAMERA_INFO";

  Ref<VirtualCamera> CameraToEdit;
  Ref<SceneObject> CameraTarget;  // kept for the scene's wiring; the framing follows the body
  // Finds the camera to edit now (the current player's follow camera); asked every frame.
  std::function<VirtualCamera*()> FindCamera;
  Ref<UiSlider> PosXSlider, PosYSlider, PosZSlider;
  Ref<UiSlider> RotXSlider, RotYSlider, RotZSlider;
  Ref<UiSlider> FOVSlider, CameraDistanceSlider;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void OnPosXValueChange(float v) { Edit(currentCameraInfo.CameraOffset.x, v); }
  void OnPosYValueChange(float v) { Edit(currentCameraInfo.CameraOffset.y, v); }
  void OnPosZValueChange(float v) { Edit(currentCameraInfo.CameraOffset.z, v); }
  void OnRotXValueChange(float v) { Edit(currentCameraInfo.CameraRotation.x, v); }
  void OnRotYValueChange(float v) { Edit(currentCameraInfo.CameraRotation.y, v); }
  void OnRotZValueChange(float v) { Edit(currentCameraInfo.CameraRotation.z, v); }
  void OnFovChange(float v) { Edit(currentCameraInfo.CameraFOV, v); }
  void OnCameraDistanceValueChange(float v) { Edit(currentCameraInfo.CameraDistance, v); }
  void OnRestoreDefaultClick();
  void ChangeRotation(const glm::vec3& eulerAngles);

  bool IsInitialized() const { return isInitialized; }
  const CameraInfo& CurrentCameraInfo() const { return currentCameraInfo; }

 private:
  void Take(VirtualCamera& camera);
  std::optional<CameraInfo> Load(const char* key);
  CameraInfo FromCamera() const;
  void Apply();
  void LayOut();
  void Edit(float& field, float value);
  void Report();
  bool isInitialized = false;
  CameraInfo currentCameraInfo;
  Ref<CameraFraming> framingComponent;
};

}  // namespace sj
