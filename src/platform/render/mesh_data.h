// CPU-side mesh arrays shared by everything that builds geometry at run time (primitives, the
// tube along a spline, the stretching arm). The renderer uploads them; headless runs keep them.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sj {

struct Bounds {
  glm::vec3 Min{0.f};
  glm::vec3 Max{0.f};
  glm::vec3 Center() const { return (Min + Max) * 0.5f; }
  glm::vec3 Size() const { return Max - Min; }
};

struct MeshData {
  std::vector<glm::vec3> Positions;
  std::vector<glm::vec3> Normals;
  std::vector<glm::vec2> UVs;
  std::vector<glm::vec4> Colors;       // optional, per vertex
  std::vector<std::uint32_t> Indices;  // triangles
  // Sub-ranges of Indices drawn with their own material slot; empty means one submesh.
  struct Submesh {
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
  };
  std::vector<Submesh> Submeshes;
  Bounds LocalBounds;

  void RecalculateBounds() {
    if (Positions.empty()) {
      LocalBounds = {};
      return;
    }
    LocalBounds.Min = LocalBounds.Max = Positions[0];
    for (const auto& p : Positions) {
      LocalBounds.Min = glm::min(LocalBounds.Min, p);
      LocalBounds.Max = glm::max(LocalBounds.Max, p);
    }
  }
  void Clear() {
    Positions.clear();
    Normals.clear();
    UVs.clear();
    Colors.clear();
    Indices.clear();
    Submeshes.clear();
    LocalBounds = {};
  }
};

}  // namespace sj
