// SplineMeshStretchAdaptor: feeds a MeshStretchUtility on the same object with the world points
// of a spline, through a remapping curve of the parameter. The second stretching arm uses it to
// bend its arm mesh along the arm's three-point spline.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/animation/float_curve.h"
#include "platform/core/ref.h"
#include "platform/render/spline.h"

namespace sj {

class MeshStretchUtility;

// Rules:
// - On its first frame the object moves under the current level's object at its origin (so the
//   bent mesh lives in the level's frame and not in the boxer's), and the stretcher on this
//   object starts reading Evaluate. Without a current level the object stays where it is.
// - Destroying the adaptor takes its curve away from the stretcher, which then keeps its shape.
class SplineMeshStretchAdaptor : public Component {
 public:
  // The spline the mesh follows; without one every point is this object's own position.
  void SetSpline(Spline* value) { spline = Ref<sj::Spline>(value); }
  sj::Spline* GetSpline() const { return spline.Get(); }
  // Maps the stretcher's 0..1 to the spline's parameter; the identity by default.
  void SetRemap(FloatCurve curve) { remap = std::move(curve); }
  const FloatCurve& Remap() const { return remap; }

  // The world point of the spline at remap(t).
  glm::vec3 Evaluate(float t) const;

  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  void MoveUnderCurrentLevel();

  Ref<sj::Spline> spline;
  FloatCurve remap = FloatCurve::Linear(0.f, 1.f);
  Ref<MeshStretchUtility> meshStretchUtility;
};

}  // namespace sj
