/*
 * Keeps a bent arm mesh between two poses, the animated bones and the last throw's points.
 * UpdatePositions only stores the throw's points; ManualUpdate moves the transition, places the
 * three control points between bone and throw, then has the stretcher bend the mesh. The
 * transition follows IsMoving, so the arm eases into a throw and back out of it instead of
 * snapping.
 */
#include "game/boxers/gloves/glove_arm_spline_behaviour_new.h"

#include <algorithm>

#include <glm/common.hpp>

#include "game/core/level_info.h"
#include "game/core/level_manager.h"
#include "game/boxers/gloves/arm_tracker.h"
#include "game/boxers/gloves/mesh_stretch_utility.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

// Linear mix in world space: a transition of 0.25 puts the point a quarter of the way from the
// bone to the throw point. The bone is read anew at each call, so a resting arm follows the
// animation.
void Blend(const Ref<SceneObject>& point, const Transform* bone, const glm::vec3& throwPoint,
           float transition) {
  SceneObject* o = point.Get();
  if (!o || !bone) return;
  o->GetTransform().SetPosition(glm::mix(bone->Position(), throwPoint, transition));
}

}  // namespace

void GloveArmSplineBehaviourNew::SetArm(MeshStretchUtility* stretcher) {
  arm = Ref<MeshStretchUtility>(stretcher);
}

void GloveArmSplineBehaviourNew::SetMeshRenderer(MeshRenderer* renderer) {
  meshRenderer = Ref<MeshRenderer>(renderer);
}

MeshStretchUtility* GloveArmSplineBehaviourNew::Arm() const { return arm.Get(); }

void GloveArmSplineBehaviourNew::OnCreated() {
  // A stretcher or renderer given through the setters beforehand is kept; the search only fills
  // what is still empty.
  if (!arm) arm = Ref<MeshStretchUtility>(GetComponentInChildren<MeshStretchUtility>(true));
  if (!meshRenderer) {
    // The renderer of the bent mesh, so the arm's own object may carry other renderers.
    MeshRenderer* renderer = arm ? arm->GetComponent<MeshRenderer>() : nullptr;
    meshRenderer =
        Ref<MeshRenderer>(renderer ? renderer : GetComponentInChildren<MeshRenderer>(true));
  }
}

void GloveArmSplineBehaviourNew::OnFirstFrame() {
  if (const LevelInfo* info = GetComponentInParent<LevelInfo>(true)) currentLevel = info->Level;
}

void GloveArmSplineBehaviourNew::OnEnabled() {
  canRefresh = false;
  SetRendererEnabled(true);
  StartRoutine(AllowRefresh());
}

void GloveArmSplineBehaviourNew::OnDisabled() { SetRendererEnabled(false); }

Routine GloveArmSplineBehaviourNew::AllowRefresh() {
  canRefresh = true;
  co_await WaitSeconds{0.1f};
}

void GloveArmSplineBehaviourNew::SetRendererEnabled(bool on) {
  if (MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(on);
}

void GloveArmSplineBehaviourNew::Select() { Object().SetActive(true); }

void GloveArmSplineBehaviourNew::Deselect() {
  Object().SetActive(false);
  // Only the flag is cleared; the transition keeps its value, and once updates resume it runs down
  // to 0 from there.
  IsMoving = false;
}

void GloveArmSplineBehaviourNew::UpdateArmMaterial(const std::shared_ptr<Material>& material) {
  if (MeshRenderer* renderer = meshRenderer.Get()) renderer->SetSharedMaterial(material);
}

void GloveArmSplineBehaviourNew::UpdatePositions(const glm::vec3& start, const glm::vec3& middle,
                                                 const glm::vec3& end) {
  // These stay stored after a throw ends, so the returning blend starts from the last throw
  // points.
  splineStart = start;
  splineMiddle = middle;
  splineEnd = end;
}

bool GloveArmSplineBehaviourNew::BelongsToPlayedLevel() {
  if (currentLevel == 0) return true;
  const LevelManager* manager = LevelManager::Instance(GetScene());
  // Without a level manager there is no played level to compare with, so the arm counts as
  // belonging and keeps updating.
  return !manager || manager->Level() == currentLevel;
}

void GloveArmSplineBehaviourNew::ManualUpdate() {
  if (!BelongsToPlayedLevel()) return;

  const float step = transitionSpeed * GetTime().DeltaTime();
  // At the default speed of 4 and 0.05 s frames each step is 0.2, so a full blend takes five
  // frames, 0.25 s. The clamps keep a long frame from overshooting the bone or the throw point.
  transition = IsMoving ? std::min(1.f, transition + step) : std::max(0.f, transition - step);

  if (const sj::ArmTracker* bones = ArmTracker.Get()) {
    Blend(SplineStart, bones->UpperArm, splineStart, transition);
    Blend(SplineMiddle, bones->Forearm, splineMiddle, transition);
    Blend(SplineEnd, bones->Hand, splineEnd, transition);
  }
  // Comes after the control points have moved, so the mesh bends to this frame's spline and not
  // the previous one.
  if (MeshStretchUtility* stretcher = arm.Get()) stretcher->ManualUpdate();
}

}  // namespace sj
