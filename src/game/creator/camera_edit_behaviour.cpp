/*
 * Moves one placement record between the preference store, the live camera and the sliders. Take
 * binds a camera and chooses its record, Apply pushes the record to the camera and stores it, and
 * LayOut pushes values to the sliders. A slider change enters through Edit, which alters one field
 * and then runs Apply and Report. Restoring the default replaces the whole record and also lays
 * the sliders out again.
 */
#include "game/creator/camera_edit_behaviour.h"

#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "game/creator/creator_changes.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera_framing.h"
#include "platform/render/virtual_camera.h"
#include "platform/ui/ui_widgets.h"

namespace sj {

void CameraEditBehaviour::OnCreated() {
  if (VirtualCamera* camera = CameraToEdit.Get()) Take(*camera);
}

void CameraEditBehaviour::OnFirstFrame() { LayOut(); }

void CameraEditBehaviour::OnFrame() {
  if (!FindCamera) return;
  VirtualCamera* camera = FindCamera();
  // The comparison keeps Take, which reads and may write the preferences, from running again each
  // frame for the same camera.
  if (camera && camera != CameraToEdit.Get()) Take(*camera);
}

void CameraEditBehaviour::Take(VirtualCamera& camera) {
  CameraToEdit = Ref<VirtualCamera>(&camera);
  framingComponent = Ref<CameraFraming>(camera.Object().GetComponent<CameraFraming>());
  currentCameraInfo = {};
  std::optional<CameraInfo> stored = Load(CAMERA_INFO_KEY);
  if (!stored) stored = Load(DEFAULT_CAMERA_INFO_KEY);
  if (!stored) {
    // Read before anything is applied, so the default records the placement the camera came with.
    currentCameraInfo = FromCamera();
    GetScene().Prefs().SetString(DEFAULT_CAMERA_INFO_KEY, CameraInfoToJson(currentCameraInfo));
    LayOut();
    return;
  }
  currentCameraInfo = *stored;
  Apply();
  LayOut();
}

std::optional<CameraInfo> CameraEditBehaviour::Load(const char* key) {
  PreferenceStore& prefs = GetScene().Prefs();
  if (!prefs.HasKey(key)) return std::nullopt;
  return CameraInfoFromJson(prefs.GetString(key), std::string("preferences: ") + key, GetScene().GetLog());
}

CameraInfo CameraEditBehaviour::FromCamera() const {
  CameraInfo info;
  const VirtualCamera* camera = CameraToEdit.Get();
  if (!camera) return info;
  // eulerAngles keeps the y angle within -90 to 90 degrees, so a rotation set as (0, 120, 0) can
  // read back as (180, 60, 180), the same orientation.
  info.CameraRotation = glm::degrees(glm::eulerAngles(camera->Object().GetTransform().LocalRotation()));
  info.CameraFOV = camera->Lens.FieldOfView;
  if (const CameraFraming* framing = framingComponent.Get()) {
    info.CameraDistance = framing->CameraDistance;
    info.CameraOffset = framing->TrackedObjectOffset;
  }
  return info;
}

void CameraEditBehaviour::Apply() {
  if (VirtualCamera* camera = CameraToEdit.Get()) {
    ChangeRotation(currentCameraInfo.CameraRotation);
    camera->Lens.FieldOfView = currentCameraInfo.CameraFOV;
  }
  // Without a framing component, distance and offset stay in the record and are not applied to the
  // camera.
  if (CameraFraming* framing = framingComponent.Get()) {
    framing->CameraDistance = currentCameraInfo.CameraDistance;
    framing->TrackedObjectOffset = currentCameraInfo.CameraOffset;
  }
  // Take also comes through here after a load, so a default used in place of an absent record is
  // stored under the current key too.
  GetScene().Prefs().SetString(CAMERA_INFO_KEY, CameraInfoToJson(currentCameraInfo));
}

void CameraEditBehaviour::ChangeRotation(const glm::vec3& eulerAngles) {
  if (VirtualCamera* camera = CameraToEdit.Get())
    camera->Object().GetTransform().SetLocalRotation(glm::quat(glm::radians(eulerAngles)));
}

void CameraEditBehaviour::LayOut() {
  auto show = [](const Ref<UiSlider>& slider, float value) {
    // Set without notifying, so laying out the sliders does not come back as an edit.
    if (UiSlider* s = slider.Get()) s->SetValueWithoutNotify(value);
  };
  // The offset sliders show the record; the others show what FromCamera reads, or the record when
  // there is no camera.
  const CameraInfo now = CameraToEdit ? FromCamera() : currentCameraInfo;
  show(PosXSlider, currentCameraInfo.CameraOffset.x);
  show(PosYSlider, currentCameraInfo.CameraOffset.y);
  show(PosZSlider, currentCameraInfo.CameraOffset.z);
  show(RotXSlider, now.CameraRotation.x);
  show(RotYSlider, now.CameraRotation.y);
  show(RotZSlider, now.CameraRotation.z);
  show(FOVSlider, now.CameraFOV);
  show(CameraDistanceSlider, now.CameraDistance);
  isInitialized = true;
}

void CameraEditBehaviour::Edit(float& field, float value) {
  // Changes that arrive before the first LayOut are dropped, so a slider's starting value cannot
  // overwrite the record.
  if (!isInitialized) return;
  field = value;
  Apply();
  Report();
}

void CameraEditBehaviour::OnRestoreDefaultClick() {
  std::optional<CameraInfo> stored = Load(DEFAULT_CAMERA_INFO_KEY);
  // With no usable default, the camera, the sliders and the stored record stay as they are.
  if (!stored) return;
  currentCameraInfo = *stored;
  Apply();
  LayOut();
  Report();
}

void CameraEditBehaviour::Report() {
  // Adding zero turns a negative zero (a turn back to straight) into a plain one.
  const CameraInfo& i = currentCameraInfo;
  char line[200];
  std::snprintf(line, sizeof line,
                "camera offset (%.2f, %.2f, %.2f) rotation (%.1f, %.1f, %.1f) fov %.1f distance %.2f",
                i.CameraOffset.x + 0.f, i.CameraOffset.y + 0.f, i.CameraOffset.z + 0.f,
                i.CameraRotation.x + 0.f, i.CameraRotation.y + 0.f, i.CameraRotation.z + 0.f,
                i.CameraFOV + 0.f, i.CameraDistance + 0.f);
  ReportCreatorChange(GetScene(), line);
}

}  // namespace sj
