// A tube mesh along a Spline: a cross-section (a circle of N sides or a given outline) extruded
// along the curve, with caps at both ends on their own material slots. The stretching arm is
// one; the mesh is rebuilt every frame (before drawing) unless automatic refresh is off.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh.h"
#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/core/scene.h"
#include "platform/render/spline.h"

namespace sj {

class SplineTubeMesh : public Component {
 public:
  // Submeshes of the built mesh, one material slot each; a cap that is switched off keeps its
  // (empty) slot so the slots never shift.
  static constexpr int kBodySubmesh = 0;
  static constexpr int kStartCapSubmesh = 1;
  static constexpr int kEndCapSubmesh = 2;

  // The curve to follow; empty means the Spline on this object.
  Ref<Spline> Path;
  // The renderer that shows the tube (its material slots follow the submeshes); empty means a
  // MeshRenderer on this object, if any. Every build points its SharedMesh at the tube's mesh.
  // Its object should be this one or sit at rest under it: the vertices are in this object's
  // space, and a zero scale on the way (the arm's MeshParent) hides the tube.
  Ref<MeshRenderer> Output;

  // The outline swept along the curve, in the plane across it (x to the curve's right, y up).
  struct CrossSectionSettings {
    int Sides = 8;  // of the circle used when Profile is empty (at least 3)
    float Radius = 0.5f;
    // A closed outline of at least three points, replacing the circle; either winding. Caps
    // are fans from the outline's centre, so the outline should be star-shaped around it.
    std::vector<glm::vec2> Profile;
  };
  CrossSectionSettings CrossSection;

  struct ExtrusionSettings {
    // Horizontal scale of the cross-section: the tube's thickness.
    float ScaleX = 1.f;
    // Vertical scale, used only when UniformScale is off.
    float ScaleY = 1.f;
    bool UniformScale = true;
    // Rings along the curve, evenly spaced by distance, minus one.
    int LengthSegments = 24;
    // World units per texture repeat along the tube; 0 stretches V once from 0 to 1.
    float UvTileLength = 0.f;
  };
  ExtrusionSettings Extrusion;

  struct CapSettings {
    bool Start = true;
    bool End = true;
  };
  CapSettings Caps;

  // Rebuild before drawing every frame (only when the curve or a setting changed).
  bool AutoRefresh = true;

  // Rebuilds the mesh now, whatever AutoRefresh says.
  void Refresh();
  // The built mesh, in this object's local space. Replace it to build into a mesh of your own.
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> target);
  // How many times the mesh was rebuilt (diagnostics and tests).
  int BuildCount() const { return buildCount; }

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Engine side: the updater's per-frame call.
  void AutoUpdate();

 private:
  struct BuildKey {
    const Spline* PathPtr = nullptr;
    std::uint64_t ShapeVersion = 0;
    glm::mat4 Relative{1.f};
    int Sides = 0;
    float Radius = 0, ScaleX = 0, ScaleY = 0, UvTileLength = 0;
    bool UniformScale = false, CapStart = false, CapEnd = false;
    int LengthSegments = 0;
    bool operator==(const BuildKey&) const = default;
  };

  Spline* ResolvePath() const;
  BuildKey CurrentKey(const Spline* path) const;
  void Build(const Spline* path, const BuildKey& key);
  void BuildProfile();
  void ShowOnRenderer();

  std::shared_ptr<Mesh> mesh;
  BuildKey lastKey;
  std::vector<glm::vec2> lastProfile;
  std::vector<glm::vec2> outline;  // the cross-section, counter-clockwise
  std::vector<glm::vec2> outlineNormals;
  std::vector<float> outlineU;     // texture U around the outline, 0..1
  std::uint64_t topology = ~0ull;  // what the index list was built for
  int buildCount = 0;
  bool built = false;
};

// Rebuilds every enabled tube with automatic refresh, in the pre-render phase (after the frame's
// updates and OnAfterFrame, so the curve is where the game left it, and before drawing). Tubes
// add it when the app has not.
class SplineMeshUpdater : public SceneModule {
 public:
  static SplineMeshUpdater& Of(Scene& scene);
  void Register(SplineTubeMesh& tube);
  void Unregister(SplineTubeMesh& tube);
  void OnPreRenderPhase() override;

 private:
  std::vector<SplineTubeMesh*> tubes;
};

}  // namespace sj
