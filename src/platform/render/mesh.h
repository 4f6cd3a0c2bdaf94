// A mesh the renderer can draw: MeshData plus versions that tell the backend what to upload.
// Built at run time (primitives, tubes, the stretching arm) and deformable every frame: setting
// arrays of the same length reuses their storage, and the GPU buffers are updated in place.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/gpu_resource.h"
#include "platform/render/mesh_data.h"

namespace sj {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data, std::string name = {});
  static std::shared_ptr<Mesh> Create(MeshData data, std::string name = {});

  std::string Name;

  const MeshData& Data() const { return data; }
  std::size_t VertexCount() const { return data.Positions.size(); }
  std::size_t IndexCount() const { return data.Indices.size(); }
  const std::vector<glm::vec3>& Vertices() const { return data.Positions; }
  const std::vector<glm::vec3>& Normals() const { return data.Normals; }
  const std::vector<glm::vec2>& UVs() const { return data.UVs; }
  const std::vector<glm::vec4>& Colors() const { return data.Colors; }
  const std::vector<std::uint32_t>& Indices() const { return data.Indices; }
  const Bounds& GetBounds() const { return data.LocalBounds; }

  // Vertex arrays: the storage is reused when the length stays. Setting vertices recalculates
  // the bounds. A vertex count change drops attribute arrays of the old length.
  void SetVertices(std::span<const glm::vec3> values);
  void SetNormals(std::span<const glm::vec3> values);
  void SetUVs(std::span<const glm::vec2> values);
  void SetColors(std::span<const glm::vec4> values);
  // Triangles, with optional sub-ranges drawn with their own material slot.
  void SetIndices(std::span<const std::uint32_t> values,
                  std::span<const MeshData::Submesh> submeshes = {});
  void SetData(MeshData value);
  // For writes in place: call MarkVerticesChanged (and RecalculateBounds) afterwards.
  MeshData& EditData() { return data; }
  void MarkVerticesChanged() { ++vertexVersion; }
  void MarkIndicesChanged() { ++indexVersion; }

  void RecalculateBounds() { data.RecalculateBounds(); }
  // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
  void RecalculateNormals();

  // Number of submeshes (at least 1 when there are indices) and the index range of one.
  std::size_t SubmeshCount() const;
  MeshData::Submesh GetSubmesh(std::size_t index) const;

  // Engine side.
  std::uint64_t VertexVersion() const { return vertexVersion; }
  std::uint64_t IndexVersion() const { return indexVersion; }
  GpuSlot& Gpu() const { return gpu; }

 private:
  void ResizeAttributes(std::size_t count);

  MeshData data;
  std::uint64_t vertexVersion = 1;
  std::uint64_t indexVersion = 1;
  mutable GpuSlot gpu;
};

}  // namespace sj
