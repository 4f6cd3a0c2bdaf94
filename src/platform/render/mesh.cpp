/*
 * Keeps the CPU arrays of a mesh and two counters, one for vertex data and one for indices. Each
 * setter replaces its array and raises the matching counter, and SetData raises both, so a reader
 * that remembers the last values can tell which half changed. Setters that replace positions also
 * recompute the bounds.
 */
#include "platform/render/mesh.h"

#include <glm/geometric.hpp>

namespace sj {

namespace {
template <class T>
void Assign(std::vector<T>& target, std::span<const T> values) {
  // assign keeps the capacity, so a same-length update never allocates.
  target.assign(values.begin(), values.end());
}
}  // namespace

Mesh::Mesh(MeshData value, std::string name) : Name(std::move(name)), data(std::move(value)) {
  data.RecalculateBounds();
}

std::shared_ptr<Mesh> Mesh::Create(MeshData value, std::string name) {
  return std::make_shared<Mesh>(std::move(value), std::move(name));
}

// Arrays of another length are emptied, not resized: going from 4 to 6 positions drops 4 normals,
// while 6 normals set beforehand stay.
void Mesh::ResizeAttributes(std::size_t count) {
  auto fit = [count](auto& array) {
    if (!array.empty() && array.size() != count) array.clear();
  };
  fit(data.Normals);
  fit(data.UVs);
  fit(data.Colors);
}

void Mesh::SetVertices(std::span<const glm::vec3> values) {
  Assign(data.Positions, values);
  ResizeAttributes(values.size());
  data.RecalculateBounds();
  ++vertexVersion;
}

void Mesh::SetNormals(std::span<const glm::vec3> values) {
  Assign(data.Normals, values);
  ++vertexVersion;
}

void Mesh::SetUVs(std::span<const glm::vec2> values) {
  Assign(data.UVs, values);
  ++vertexVersion;
}

void Mesh::SetColors(std::span<const glm::vec4> values) {
  Assign(data.Colors, values);
  ++vertexVersion;
}

void Mesh::SetIndices(std::span<const std::uint32_t> values,
                      std::span<const MeshData::Submesh> submeshes) {
  Assign(data.Indices, values);
  Assign(data.Submeshes, submeshes);
  ++indexVersion;
}

void Mesh::SetData(MeshData value) {
  data = std::move(value);
  data.RecalculateBounds();
  ++vertexVersion;
  ++indexVersion;
}

void Mesh::RecalculateNormals() {
  data.Normals.assign(data.Positions.size(), glm::vec3(0.f));
  const auto& p = data.Positions;
  // An incomplete last triangle is ignored: with 7 indices only i = 0 and i = 3 run.
  for (std::size_t i = 0; i + 2 < data.Indices.size(); i += 3) {
    std::uint32_t a = data.Indices[i], b = data.Indices[i + 1], c = data.Indices[i + 2];
    // A triangle with an index past the positions is skipped, as it would read and write outside
    // the arrays.
    if (a >= p.size() || b >= p.size() || c >= p.size()) continue;
    // Unnormalised: the cross product's length is twice the area, the weight we want.
    glm::vec3 n = glm::cross(p[b] - p[a], p[c] - p[a]);
    data.Normals[a] += n;
    data.Normals[b] += n;
    data.Normals[c] += n;
  }
  for (auto& n : data.Normals) {
    float len = glm::length(n);
    // Vertices without triangles, or whose triangles have no area or cancel out, have no
    // direction; they point up instead of dividing by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0.f, 1.f, 0.f);
  }
  ++vertexVersion;
}

std::size_t Mesh::SubmeshCount() const {
  if (!data.Submeshes.empty()) return data.Submeshes.size();
  return data.Indices.empty() ? 0 : 1;
}

// Without explicit submeshes, index 0 covers all indices. An index past the end gives an empty
// range.
MeshData::Submesh Mesh::GetSubmesh(std::size_t index) const {
  if (data.Submeshes.empty())
    return index == 0 ? MeshData::Submesh{0, static_cast<std::uint32_t>(data.Indices.size())}
                      : MeshData::Submesh{};
  return index < data.Submeshes.size() ? data.Submeshes[index] : MeshData::Submesh{};
}

}  // namespace sj
