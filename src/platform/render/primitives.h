// Meshes of simple shapes built at run time (box, sphere, capsule, cylinder, cone, a boxing
// glove, plane, quad), smooth or faceted, sized like the common engine defaults. Content builds
// its low-poly world from them; triangles wind so that cross(b - a, c - a) points out.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/mesh_data.h"

namespace sj {

enum class Shading { Smooth, Faceted };

namespace primitives {

MeshData Box(const glm::vec3& size = glm::vec3(1.f));
MeshData Sphere(float radius = 0.5f, int segments = 16, int rings = 10,
                Shading shading = Shading::Smooth);
// Along +Y; height includes the two hemispheres (clamped to at least 2 * radius).
MeshData Capsule(float radius = 0.5f, float height = 2.f, int segments = 16, int rings = 4,
                 Shading shading = Shading::Smooth);
// Along +Y with flat caps.
MeshData Cylinder(float radius = 0.5f, float height = 2.f, int segments = 16,
                  Shading shading = Shading::Smooth);
// A cone along +Y with its tip at +height/2.
MeshData Cone(float radius = 0.5f, float height = 1.f, int segments = 16,
              Shading shading = Shading::Faceted);
// A boxing glove about `size` long, fist toward +Z, thumb on the -X side, wrist toward -Z.
// Submesh 0 is the mitt, submesh 1 the cuff, so the cuff can wear its own material.
MeshData Glove(float size = 1.f, Shading shading = Shading::Smooth);
// In the XZ plane, facing +Y.
MeshData Plane(const glm::vec2& size = glm::vec2(10.f), int subdivisions = 1);
// In the XY plane, facing -Z (toward a camera that looks along +Z).
MeshData Quad(const glm::vec2& size = glm::vec2(1.f));

// Each triangle gets its own three vertices with the triangle's normal; submeshes are kept.
MeshData Facet(const MeshData& smooth);
// Appends `part` to `target` as a new submesh (the existing triangles become submesh 0 if the
// target had none).
void AppendSubmesh(MeshData& target, const MeshData& part);

}  // namespace primitives
}  // namespace sj
