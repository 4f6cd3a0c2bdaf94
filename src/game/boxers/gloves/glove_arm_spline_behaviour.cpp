/*
 * Drives a spline tube that exists on screen only while its object is active. BeginThrow activates
 * the object, whose enabling shrinks the mesh to nothing and starts a routine; meanwhile
 * UpdatePositions moves the control points, and after the wait the routine rebuilds the tube and
 * restores its size. EndThrow and Deselect both switch the object off, which also stops the
 * automatic refresh.
 */
#include "game/boxers/gloves/glove_arm_spline_behaviour.h"

#include "platform/render/renderer.h"
#include "platform/core/scene_object.h"
#include "platform/render/spline_mesh.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

void MoveTo(const Ref<SceneObject>& point, const glm::vec3& position) {
  if (SceneObject* o = point.Get()) o->GetTransform().SetPosition(position);
}

}  // namespace

SplineTubeMesh* GloveArmSplineBehaviour::Generator() const { return generator.Get(); }

// Searches only while the reference is empty, so a caller that runs before OnCreated still gets
// the tube, and later calls cost no search.
SplineTubeMesh* GloveArmSplineBehaviour::FindGenerator() {
  if (!generator) generator = Ref<SplineTubeMesh>(GetComponentInChildren<SplineTubeMesh>(true));
  return generator.Get();
}

// Prefers the renderer the generator names as its output and falls back to one on the generator's
// own object; null when there is neither.
MeshRenderer* GloveArmSplineBehaviour::TubeRenderer() const {
  SplineTubeMesh* tube = generator.Get();
  if (!tube) return nullptr;
  if (MeshRenderer* output = tube->Output.Get()) return output;
  return tube->GetComponent<MeshRenderer>();
}

void GloveArmSplineBehaviour::SetMeshParentScale(float scale) {
  if (SceneObject* parent = MeshParent.Get())
    parent->GetTransform().SetLocalScale(glm::vec3(scale));
}

void GloveArmSplineBehaviour::OnCreated() {
  if (SplineTubeMesh* tube = FindGenerator()) tube->AutoRefresh = false;
}

void GloveArmSplineBehaviour::OnEnabled() {
  canRefresh = false;
  SetMeshParentScale(0.f);
  StartRoutine(ShowTubeWhenBuilt());
}

void GloveArmSplineBehaviour::OnDisabled() {
  if (SplineTubeMesh* tube = generator.Get()) tube->AutoRefresh = false;
}

Routine GloveArmSplineBehaviour::ShowTubeWhenBuilt() {
  canRefresh = true;
  // The control points reach the throw only over the next frames; until then the tube would
  // show the previous throw's shape.
  co_await WaitSeconds{0.1f};
  if (SplineTubeMesh* tube = FindGenerator()) {
    // Turned on only now, with an explicit rebuild before the mesh regains its size, so the first
    // visible shape comes from the current control points.
    tube->AutoRefresh = true;
    tube->Refresh();
  }
  SetMeshParentScale(1.f);
}

void GloveArmSplineBehaviour::Deselect() { Object().SetActive(false); }

void GloveArmSplineBehaviour::BeginThrow() { Object().SetActive(true); }

void GloveArmSplineBehaviour::EndThrow() { Object().SetActive(false); }

void GloveArmSplineBehaviour::UpdatePositions(const glm::vec3& splineStart,
                                              const glm::vec3& splineMiddle,
                                              const glm::vec3& splineEnd) {
  MoveTo(SplineStart, splineStart);
  MoveTo(SplineMiddle, splineMiddle);
  MoveTo(SplineEnd, splineEnd);
  FindGenerator();
}

void GloveArmSplineBehaviour::UpdateArmMaterial(const std::shared_ptr<Material>& material) {
  FindGenerator();
  MeshRenderer* renderer = TubeRenderer();
  if (!renderer) return;
  renderer->SetSharedMaterial(material, SplineTubeMesh::kBodySubmesh);
  renderer->SetSharedMaterial(material, SplineTubeMesh::kEndCapSubmesh);
  renderer->SetSharedMaterial(material, SplineTubeMesh::kStartCapSubmesh);
}

void GloveArmSplineBehaviour::SetSplineScaleXMultiplier(float multiplier) {
  scaleXMultiplier = multiplier;
  // Compounds while the stored value does not: two calls with 1.5 make the tube 2.25 times as
  // thick, yet ScaleXMultiplier() reports 1.5.
  if (SplineTubeMesh* tube = FindGenerator()) tube->Extrusion.ScaleX *= multiplier;
}

}  // namespace sj
