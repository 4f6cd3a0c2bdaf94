#include "game/boxers/gloves/mesh_stretch_utility.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

// The per-vertex loops get a second build for AVX2 processors, chosen when the program loads.
// Both builds do the same single-precision operations in the same order (AVX2 brings no fused
// multiply-add), so every machine bends the arm to the same bits.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(SPRINGJAB_NO_VECTOR_CLONES)
#define SPRINGJAB_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SPRINGJAB_VECTOR_CLONES
#endif

namespace sj {

namespace {

// Slices are mapped in runs of this many vertices: a count the compiler knows to be a multiple
// of every vector width in use, so the loops vectorise without a scalar remainder.
constexpr std::size_t kRun = 8;
// Shorter than this the chord has no usable direction; the slice keeps the last one.
constexpr float kMinChord = 1e-6f;
// An extent on the axis shorter than this would make the slices' stretch unbounded.
constexpr float kMinExtent = 1e-6f;
// A slice scaled below this across or along is flat: its normals are only turned.
constexpr float kMinScale = 1e-6f;

std::size_t Runs(std::size_t count) { return (count + kRun - 1) / kRun; }

// The shortest rotation turning unit vector `from` into unit vector `to`, as a matrix:
// c I + [v]x + v v^T / (1 + c) with v = from x to and c = from . to (no square roots).
glm::mat3 FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float c = glm::dot(from, to);
  if (c <= -1.f + 1e-6f) {
    // Opposite directions: half a turn about an axis across `from`, 2 u u^T - I.
    glm::vec3 across = glm::cross(from, glm::vec3(1.f, 0.f, 0.f));
    if (glm::dot(across, across) < 1e-6f) across = glm::cross(from, glm::vec3(0.f, 1.f, 0.f));
    const glm::vec3 u = glm::normalize(across);
    glm::mat3 r = glm::outerProduct(u, u) * 2.f;
    for (int i = 0; i < 3; ++i) r[i][i] -= 1.f;
    return r;
  }
  const glm::vec3 v = glm::cross(from, to);
  glm::mat3 r = glm::outerProduct(v, v) * (1.f / (1.f + c));
  // Columns of [v]x: the cross product v x e_i.
  r[0] += glm::vec3(c, v.z, -v.y);
  r[1] += glm::vec3(-v.z, c, v.x);
  r[2] += glm::vec3(v.y, -v.x, c);
  return r;
}

// 1 / sqrt(x) for x > 0 to about 5e-6 relative: a bit-level first guess and two Newton steps.
// Plain arithmetic, so it vectorises where std::sqrt (which may set errno) does not.
inline float InverseSqrt(float x) {
  float y = std::bit_cast<float>(0x5f375a86u - (std::bit_cast<std::uint32_t>(x) >> 1));
  y *= 1.5f - 0.5f * x * y * y;
  y *= 1.5f - 0.5f * x * y * y;
  return y;
}

// One slice's affine map p -> M p + Offset, and the matrix its normals take (column-major).
struct SliceMap {
  float M[9];
  float Offset[3];
  float N[9];
};

// Maps `runs` runs of vertices and their normals; each coordinate is its own array.
SPRINGJAB_VECTOR_CLONES
void MapRuns(const SliceMap& map, std::size_t runs, const float* __restrict px,
             const float* __restrict py, const float* __restrict pz, const float* __restrict nx,
             const float* __restrict ny, const float* __restrict nz, float* __restrict qx,
             float* __restrict qy, float* __restrict qz, float* __restrict mx, float* __restrict my,
             float* __restrict mz) {
  const float* a = map.M;
  const float* r = map.N;
  const float* o = map.Offset;
  for (std::size_t k = 0; k < runs * kRun; ++k) {
    const float x = px[k], y = py[k], z = pz[k];
    qx[k] = a[0] * x + a[3] * y + a[6] * z + o[0];
    qy[k] = a[1] * x + a[4] * y + a[7] * z + o[1];
    qz[k] = a[2] * x + a[5] * y + a[8] * z + o[2];
    const float tx = r[0] * nx[k] + r[3] * ny[k] + r[6] * nz[k];
    const float ty = r[1] * nx[k] + r[4] * ny[k] + r[7] * nz[k];
    const float tz = r[2] * nx[k] + r[5] * ny[k] + r[8] * nz[k];
    // Loaded normals are unit or zero; the tiny term keeps a zero one zero, not infinite,
    // without a branch in the loop.
    const float inv = InverseSqrt(tx * tx + ty * ty + tz * tz + 1e-30f);
    mx[k] = tx * inv;
    my[k] = ty * inv;
    mz[k] = tz * inv;
  }
}

// Writes runs of separate coordinates as x, y, z triples.
SPRINGJAB_VECTOR_CLONES
void InterleaveRuns(std::size_t runs, const float* __restrict x, const float* __restrict y,
                    const float* __restrict z, float* __restrict out) {
  for (std::size_t k = 0; k < runs * kRun; ++k) {
    out[3 * k] = x[k];
    out[3 * k + 1] = y[k];
    out[3 * k + 2] = z[k];
  }
}

// The smallest and largest of `count` values, with a run of running minima and maxima so that
// the loop vectorises (a single running minimum would be a chain the compiler must keep).
SPRINGJAB_VECTOR_CLONES
void RangeOf(const float* __restrict v, std::size_t count, float& low, float& high) {
  float lo[kRun], hi[kRun];
  for (std::size_t k = 0; k < kRun; ++k) lo[k] = hi[k] = v[0];
  const std::size_t whole = count / kRun;
  for (std::size_t i = 0; i < whole * kRun; i += kRun)
    for (std::size_t k = 0; k < kRun; ++k) {
      lo[k] = v[i + k] < lo[k] ? v[i + k] : lo[k];
      hi[k] = hi[k] < v[i + k] ? v[i + k] : hi[k];
    }
  low = *std::min_element(lo, lo + kRun);
  high = *std::max_element(hi, hi + kRun);
  for (std::size_t i = whole * kRun; i < count; ++i) {
    low = std::min(low, v[i]);
    high = std::max(high, v[i]);
  }
}

}  // namespace

void MeshStretchUtility::Lanes::Resize(std::size_t count) {
  const std::size_t padded = count + kRun;
  X.assign(padded, 0.f);
  Y.assign(padded, 0.f);
  Z.assign(padded, 0.f);
}

void MeshStretchUtility::SetAxisIndex(int index) {
  if (index < 0 || index > 2) {
    GetLog().Warning(Concat("MeshStretchUtility on '", Name(), "': axis index ", index,
                            " is not 0, 1 or 2; keeping ", axisIndex));
    return;
  }
  if (index == axisIndex) return;
  axisIndex = index;
  if (mesh) PrepareAxis();
}

void MeshStretchUtility::SetResolution(int slices) {
  if (slices < 1) {
    GetLog().Warning(Concat("MeshStretchUtility on '", Name(), "': resolution ", slices,
                            " is below 1; keeping ", resolution));
    return;
  }
  resolution = slices;
  if (mesh) BuildSlices();
}

void MeshStretchUtility::SetSpline(CurveFunction value) { positionOnSpline = std::move(value); }

void MeshStretchUtility::OnCreated() { Initialize(); }

void MeshStretchUtility::Initialize() {
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer || !renderer->SharedMesh) {
    mesh.reset();
    GetLog().Warning(Concat("MeshStretchUtility on '", Name(), "': no mesh renderer with a mesh"));
    return;
  }
  // The instance read before is deformed by now: its loaded shape is the copy kept here.
  if (renderer->SharedMesh != mesh) {
    renderer->GetMesh();  // the renderer's own instance, so shared meshes stay untouched
    mesh = renderer->SharedMesh;
    vertices = mesh->Vertices();
    normals = mesh->Normals();
    if (normals.size() != vertices.size()) normals.clear();
  }
  PrepareAxis();
}

void MeshStretchUtility::PrepareAxis() {
  axisDirection = glm::vec3(0.f);
  axisDirection[axisIndex] = 1.f;
  range = glm::vec2(0.f);
  if (!vertices.empty()) range = glm::vec2(vertices[0][axisIndex]);
  for (const glm::vec3& v : vertices)
    range = glm::vec2(std::min(range.x, v[axisIndex]), std::max(range.y, v[axisIndex]));
  if (range.y - range.x < kMinExtent)
    GetLog().Error(Concat("MeshStretchUtility on '", Name(), "': mesh '", mesh->Name,
                          "' has no extent along axis ", axisIndex, "; it will not stretch"));

  sortedIndexes.resize(vertices.size());
  for (std::size_t i = 0; i < sortedIndexes.size(); ++i)
    sortedIndexes[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(sortedIndexes.begin(), sortedIndexes.end(),
                   [this](std::uint32_t a, std::uint32_t b) {
                     return vertices[a][axisIndex] < vertices[b][axisIndex];
                   });
  meshIsSorted = std::is_sorted(sortedIndexes.begin(), sortedIndexes.end());

  for (Lanes* lanes : {&sortedVertices, &sortedNormals, &stretchedVertices, &stretchedNormals})
    lanes->Resize(vertices.size());
  for (std::size_t i = 0; i < sortedIndexes.size(); ++i) {
    const std::uint32_t v = sortedIndexes[i];
    sortedVertices.X[i] = vertices[v].x;
    sortedVertices.Y[i] = vertices[v].y;
    sortedVertices.Z[i] = vertices[v].z;
    if (normals.empty()) continue;
    sortedNormals.X[i] = normals[v].x;
    sortedNormals.Y[i] = normals[v].y;
    sortedNormals.Z[i] = normals[v].z;
  }
  BuildSlices();
}

float MeshStretchUtility::SliceBorder(int s) const {
  if (s + 1 >= resolution) return range.y;
  const float f = static_cast<float>(s + 1) / static_cast<float>(resolution);
  return range.x + (range.y - range.x) * f;
}

void MeshStretchUtility::BuildSlices() {
  // The slice borders never move (the loaded vertices and the range are fixed), so the walk of
  // the sorted list with a cursor that never goes back is done once here, not every frame.
  sliceEnds.resize(static_cast<std::size_t>(resolution));
  std::size_t cursor = 0;
  for (int s = 0; s < resolution; ++s) {
    const float a1 = SliceBorder(s);
    while (cursor < sortedIndexes.size() && vertices[sortedIndexes[cursor]][axisIndex] <= a1)
      ++cursor;
    sliceEnds[static_cast<std::size_t>(s)] = static_cast<std::uint32_t>(cursor);
  }
}

bool MeshStretchUtility::CanStretch() const {
  return mesh && positionOnSpline && range.y - range.x >= kMinExtent &&
         sliceEnds.size() == static_cast<std::size_t>(resolution) &&
         mesh->VertexCount() == vertices.size();
}

void MeshStretchUtility::ManualUpdate() {
  if (!CanStretch()) return;
  const glm::mat4 toLocal = GetTransform().WorldToLocal();
  auto point = [&](float t) { return glm::vec3(toLocal * glm::vec4(positionOnSpline(t), 1.f)); };
  const float slices = static_cast<float>(resolution);

  glm::vec3 prev = point(0.f);
  float a0 = range.x;
  glm::mat3 turn(1.f);
  std::size_t cursor = 0;
  for (int s = 0; s < resolution; ++s) {
    const glm::vec3 next = point(static_cast<float>(s + 1) / slices);
    const float a1 = SliceBorder(s);
    const glm::vec3 chord = next - prev;
    const float length = glm::length(chord);
    if (length > kMinChord) turn = FromToRotation(axisDirection, chord * (1.f / length));
    const float radius = radiusCurve.Evaluate(static_cast<float>(s) / slices);
    const float scale = length / std::abs(a0 - a1);

    // map(p) = rotation * (p - axis * a0, its axis part scaled by `scale` and the rest by
    // `radius`) + prev, as one affine map. A normal's tip goes through the same map, so the
    // normal itself takes only the linear part, then is made unit again.
    glm::vec3 axisScale(radius);
    axisScale[axisIndex] = scale;
    glm::mat3 linear = turn;
    for (int c = 0; c < 3; ++c) linear[c] *= axisScale[c];
    const glm::vec3 offset = prev - linear * (axisDirection * a0);
    const bool flat = std::abs(scale) < kMinScale || std::abs(radius) < kMinScale;
    SliceMap map;
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) {
        map.M[c * 3 + r] = linear[c][r];
        map.N[c * 3 + r] = flat ? turn[c][r] : linear[c][r];
      }
    for (int r = 0; r < 3; ++r) map.Offset[r] = offset[r];

    const std::size_t end = sliceEnds[static_cast<std::size_t>(s)];
    const std::size_t k = cursor;
    MapRuns(map, Runs(end - cursor), &sortedVertices.X[k], &sortedVertices.Y[k],
            &sortedVertices.Z[k], &sortedNormals.X[k], &sortedNormals.Y[k], &sortedNormals.Z[k],
            &stretchedVertices.X[k], &stretchedVertices.Y[k], &stretchedVertices.Z[k],
            &stretchedNormals.X[k], &stretchedNormals.Y[k], &stretchedNormals.Z[k]);
    cursor = end;
    prev = next;
    a0 = a1;
  }
  WriteMesh(!normals.empty());
}

void MeshStretchUtility::WriteMesh(bool hasNormals) {
  MeshData& data = mesh->EditData();
  const std::size_t count = vertices.size();
  if (count == 0) return;
  hasNormals = hasNormals && data.Normals.size() == count;
  const Lanes& q = stretchedVertices;
  const Lanes& m = stretchedNormals;
  if (meshIsSorted) {
    // Whole runs straight through memory; the few left over one by one.
    const std::size_t runs = count / kRun;
    InterleaveRuns(runs, q.X.data(), q.Y.data(), q.Z.data(), &data.Positions[0].x);
    if (hasNormals) InterleaveRuns(runs, m.X.data(), m.Y.data(), m.Z.data(), &data.Normals[0].x);
    for (std::size_t i = runs * kRun; i < count; ++i) {
      data.Positions[i] = glm::vec3(q.X[i], q.Y[i], q.Z[i]);
      if (hasNormals) data.Normals[i] = glm::vec3(m.X[i], m.Y[i], m.Z[i]);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t v = sortedIndexes[i];
      data.Positions[v] = glm::vec3(q.X[i], q.Y[i], q.Z[i]);
      if (hasNormals) data.Normals[v] = glm::vec3(m.X[i], m.Y[i], m.Z[i]);
    }
  }
  Bounds& box = data.LocalBounds;
  RangeOf(q.X.data(), count, box.Min.x, box.Max.x);
  RangeOf(q.Y.data(), count, box.Min.y, box.Max.y);
  RangeOf(q.Z.data(), count, box.Min.z, box.Max.z);
  mesh->MarkVerticesChanged();
}

}  // namespace sj
