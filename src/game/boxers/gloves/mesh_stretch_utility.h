// MeshStretchUtility: bends a straight mesh, modelled along one of its local axes, onto any
// curve given as a function from 0..1 to world points, slice by slice, every time it is asked.
// The second stretching arm drives it each frame; a SplineMeshStretchAdaptor supplies the curve.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/animation/float_curve.h"
#include "platform/render/mesh.h"

namespace sj {

// Rules of the stretch:
// - The mesh is this object's MeshRenderer's own mesh instance, read when the component is
//   created (or on Initialize). Its vertices and normals as loaded are copied once and never
//   change; every ManualUpdate rewrites the instance's positions and normals from them.
// - The mesh is cut into Resolution() slices of equal length along the axis. Slice s is laid from
//   curve point s/R to (s+1)/R (taken in this object's local space): its start plane on the
//   chord's start, its axis along the chord, stretched to the chord's length, its cross-section
//   scaled by RadiusCurve at s/R. A vertex exactly on a slice border belongs to the earlier one.
//   Normals take the same mapping at their tip, so they follow the stretch; in a slice squashed
//   flat (zero chord or zero radius) they are only turned. A zero chord keeps the direction of
//   the slice before it.
// - Without a curve function, or with a mesh that has no extent on the axis, nothing happens
//   and the mesh keeps its last shape.
// - Nothing is allocated by ManualUpdate; changing the resolution or re-initialising may. A mesh
//   whose vertices already ascend along the axis (built ring by ring) is written straight
//   through; any other order costs one scattered pass more.
class MeshStretchUtility : public Component {
 public:
  using CurveFunction = std::function<glm::vec3(float)>;

  // The local axis the mesh is modelled along: 0 x, 1 y, 2 z. Other values are refused.
  int AxisIndex() const { return axisIndex; }
  void SetAxisIndex(int index);
  // Slices (curve segments) per stretch; values below 1 are refused.
  int Resolution() const { return resolution; }
  void SetResolution(int slices);
  // Cross-section scale along the length (0..1); the default curve is 1 everywhere.
  const FloatCurve& RadiusCurve() const { return radiusCurve; }
  void SetRadiusCurve(FloatCurve curve) { radiusCurve = std::move(curve); }

  // The curve the mesh is laid on: t in 0..1 to a world point. Empty stops the stretch.
  void SetSpline(CurveFunction positionOnSpline);
  bool HasSpline() const { return static_cast<bool>(positionOnSpline); }

  // Deforms the mesh onto the curve now.
  void ManualUpdate();

  // Reads this object's mesh (called when created); again when the renderer has since been
  // given another mesh. The instance already read keeps its loaded shape.
  void Initialize();
  // The deformed instance (null before a mesh was found).
  Mesh* GetMesh() const { return mesh.get(); }
  // The loaded vertices' extent along the axis: x minimum, y maximum.
  glm::vec2 Range() const { return range; }
  const std::vector<glm::vec3>& OriginalVertices() const { return vertices; }
  const std::vector<glm::vec3>& OriginalNormals() const { return normals; }
  // Vertex indices ascending by their coordinate on the axis (ties keep the mesh order).
  const std::vector<std::uint32_t>& SortedIndexes() const { return sortedIndexes; }

  void OnCreated() override;

 private:
  // Range, sorted order and slices for the axis, from the loaded vertices.
  void PrepareAxis();
  // Where each slice's vertices sit in sortedIndexes; fixed while the mesh and resolution stay.
  void BuildSlices();
  // The axis coordinate of the far border of slice s (exactly the maximum for the last one).
  float SliceBorder(int s) const;
  bool CanStretch() const;
  // Puts the deformed vertices in their places in the mesh, with the new bounds.
  void WriteMesh(bool hasNormals);

  int axisIndex = 1;
  int resolution = 16;
  FloatCurve radiusCurve;
  // The renderer's own instance; shared so that a mesh swapped on the renderer cannot dangle.
  std::shared_ptr<Mesh> mesh;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  // The loaded and the deformed vertices in sortedIndexes order, one array per coordinate, so
  // that each slice is one contiguous run that the compiler turns into vector instructions.
  // Padded by a run: the last run of a slice may overshoot (the next slice rewrites it).
  struct Lanes {
    std::vector<float> X, Y, Z;
    void Resize(std::size_t count);
  };
  Lanes sortedVertices;
  Lanes sortedNormals;
  Lanes stretchedVertices;
  Lanes stretchedNormals;
  bool meshIsSorted = false;  // the mesh's own order is the sorted one: no scatter needed
  std::vector<std::uint32_t> sortedIndexes;
  std::vector<std::uint32_t> sliceEnds;  // one past each slice's last entry in sortedIndexes
  glm::vec3 axisDirection{0.f, 1.f, 0.f};
  glm::vec2 range{0.f};
  CurveFunction positionOnSpline;
};

}  // namespace sj
