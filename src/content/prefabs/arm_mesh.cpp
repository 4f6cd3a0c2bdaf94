#include "content/prefabs/arm_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace sj {

namespace {

// The radius at height y: a straight taper, pinched by narrow grooves between the segments.
float RadiusAt(const ArmMeshSettings& s, float y) {
  const float u = std::clamp(y / s.Length, 0.f, 1.f);
  const float taper = s.ShoulderRadius + (s.WristRadius - s.ShoulderRadius) * u;
  const float wave = std::cos(std::numbers::pi_v<float> * static_cast<float>(s.Segments) * u);
  const float groove = std::pow(wave * wave, 4.f);  // 1 at a segment border, soon 0 beyond
  return taper * (1.f - s.GrooveDepth * groove);
}

void AddCap(MeshData& mesh, const ArmMeshSettings& s, float y, bool facesUp) {
  const auto centre = static_cast<std::uint32_t>(mesh.Positions.size());
  const glm::vec3 normal(0.f, facesUp ? 1.f : -1.f, 0.f);
  const float r = RadiusAt(s, y);
  mesh.Positions.emplace_back(0.f, y, 0.f);
  mesh.Normals.push_back(normal);
  mesh.UVs.emplace_back(0.5f, 0.5f);
  for (int j = 0; j < s.Sides; ++j) {
    const float angle =
        2.f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(s.Sides);
    mesh.Positions.emplace_back(r * std::cos(angle), y, r * std::sin(angle));
    mesh.Normals.push_back(normal);
    mesh.UVs.emplace_back(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
  }
  for (int j = 0; j < s.Sides; ++j) {
    const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(j);
    const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((j + 1) % s.Sides);
    mesh.Indices.insert(mesh.Indices.end(), {centre, facesUp ? b : a, facesUp ? a : b});
  }
}

void AddTube(MeshData& mesh, const ArmMeshSettings& s) {
  const auto first = static_cast<std::uint32_t>(mesh.Positions.size());
  const int columns = s.Sides + 1;
  const float h = s.Length * 1e-3f;
  for (int i = 0; i < s.Rings; ++i) {
    const float v = static_cast<float>(i) / static_cast<float>(s.Rings - 1);
    const float y = s.Length * v;
    const float r = RadiusAt(s, y);
    // Surface of revolution: the normal leans against the slope of the radius.
    const float slope = (RadiusAt(s, y + h) - RadiusAt(s, y - h)) / (2.f * h);
    for (int j = 0; j < columns; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(s.Sides);
      const float angle = 2.f * std::numbers::pi_v<float> * u;
      const float c = std::cos(angle), sn = std::sin(angle);
      mesh.Positions.emplace_back(r * c, y, r * sn);
      mesh.Normals.push_back(glm::normalize(glm::vec3(c, -slope, sn)));
      mesh.UVs.emplace_back(u, v);
    }
  }
  for (int i = 0; i + 1 < s.Rings; ++i) {
    for (int j = 0; j < s.Sides; ++j) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(i * columns + j);
      const std::uint32_t above = a + static_cast<std::uint32_t>(columns);
      mesh.Indices.insert(mesh.Indices.end(), {a, above, a + 1, above, above + 1, a + 1});
    }
  }
}

}  // namespace

MeshData BuildArmMesh(const ArmMeshSettings& settings) {
  ArmMeshSettings s = settings;
  s.Sides = std::max(s.Sides, 3);
  s.Rings = std::max(s.Rings, 2);
  s.Segments = std::max(s.Segments, 1);
  if (!(s.Length > 0.f)) s.Length = 1.f;

  MeshData mesh;
  const std::size_t vertexCount =
      static_cast<std::size_t>((s.Sides + 1) * s.Rings + 2 * (s.Sides + 1));
  mesh.Positions.reserve(vertexCount);
  mesh.Normals.reserve(vertexCount);
  mesh.UVs.reserve(vertexCount);
  // Shoulder end, tube, wrist end: the order keeps the vertices ascending along the arm.
  AddCap(mesh, s, 0.f, false);
  AddTube(mesh, s);
  AddCap(mesh, s, s.Length, true);
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace sj
