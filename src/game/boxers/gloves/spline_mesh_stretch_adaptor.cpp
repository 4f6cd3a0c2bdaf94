/*
 * On the first frame this moves the object under the current level and hands the stretcher a
 * callback into Evaluate. Each later request for a point goes through the remap curve and then to
 * the spline. Destruction withdraws the callback.
 */
#include "game/boxers/gloves/spline_mesh_stretch_adaptor.h"

#include <vector>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/boxers/gloves/mesh_stretch_utility.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

// The root of the level being played: the generated level whose number is the level manager's.
SceneObject* CurrentLevelObject(Scene& scene) {
  LevelManager* manager = LevelManager::Instance(scene);
  if (!manager) return nullptr;
  std::vector<LevelInfo*> levels;
  scene.FindComponents<LevelInfo>(levels);
  // The first match wins; with no manager or no matching level the result is null and the caller
  // leaves the object in place.
  for (LevelInfo* info : levels)
    if (info->Level == manager->Level()) return &info->Object();
  return nullptr;
}

}  // namespace

glm::vec3 SplineMeshStretchAdaptor::Evaluate(float t) const {
  if (const sj::Spline* path = spline.Get()) return path->PositionWorld(remap.Evaluate(t));
  return GetTransform().Position();
}

void SplineMeshStretchAdaptor::OnFirstFrame() {
  MoveUnderCurrentLevel();
  meshStretchUtility = Ref<MeshStretchUtility>(GetComponent<MeshStretchUtility>());
  if (MeshStretchUtility* stretcher = meshStretchUtility.Get())
    stretcher->SetSpline([this](float t) { return Evaluate(t); });
}

void SplineMeshStretchAdaptor::OnDestroyed() {
  // The stored function captures this, so it has to be withdrawn before the adaptor is gone.
  if (MeshStretchUtility* stretcher = meshStretchUtility.Get()) stretcher->SetSpline({});
}

void SplineMeshStretchAdaptor::MoveUnderCurrentLevel() {
  SceneObject* level = CurrentLevelObject(GetScene());
  if (!level) return;
  Transform& self = GetTransform();
  self.SetParent(&level->GetTransform(), false);
  // Written after the parent change, because these values are relative to the new parent.
  self.SetLocalPositionAndRotation(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  self.SetLocalScale(glm::vec3(1.f));
}

}  // namespace sj
