/*
 * Sweeps a flat outline along a spline into a tube mesh, and rebuilds it before rendering when the
 * path or a setting has changed. A per-scene updater visits the enabled tubes, and each compares a
 * key of its inputs with the one from its last build. A build makes the outline, places rings
 * along the path, adds the caps, and rewrites the triangles only when their layout differs. Body,
 * start cap and end cap stay submeshes 0, 1 and 2, even when empty.
 */
#include "platform/render/spline_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <numbers>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace sj {

namespace {

// The limit applies to the squared length, so vectors up to about 1e-6 long give the fallback,
// which should itself have unit length.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float len2 = glm::dot(v, v);
  return len2 > 1e-12f ? v / std::sqrt(len2) : fallback;
}

// Some vector across the tangent: up when it is not parallel, else right.
glm::vec3 StartUp(const glm::vec3& tangent) {
  for (glm::vec3 candidate : {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}) {
    // Removes the part along the tangent, which must be a unit vector. A candidate within about
    // 0.6 degrees of it leaves too little to normalise and is passed over, so a vertical tube
    // starts with (1, 0, 0).
    const glm::vec3 across = candidate - glm::dot(candidate, tangent) * tangent;
    if (glm::dot(across, across) > 1e-4f) return glm::normalize(across);
  }
  return glm::vec3(0, 1, 0);
}

// Carries the up vector from one ring to the next with the least twist (double reflection).
glm::vec3 CarryUp(const glm::vec3& x0, const glm::vec3& t0, const glm::vec3& up0,
                  const glm::vec3& x1, const glm::vec3& t1) {
  const glm::vec3 v1 = x1 - x0;
  const float c1 = glm::dot(v1, v1);
  glm::vec3 upL = up0;
  glm::vec3 tL = t0;
  // The first reflection is across the plane halfway between the two centres. v1 is not
  // normalised, hence the division by c1; coincident centres skip the step.
  if (c1 > 1e-12f) {
    upL = up0 - (2.f / c1) * glm::dot(v1, up0) * v1;
    tL = t0 - (2.f / c1) * glm::dot(v1, t0) * v1;
  }
  // The second reflection takes the mirrored tangent onto t1. On a straight run along z, tL is (0,
  // 0, -1) and t1 is (0, 0, 1), and an up of (0, 1, 0) comes through both reflections unchanged.
  const glm::vec3 v2 = t1 - tL;
  const float c2 = glm::dot(v2, v2);
  glm::vec3 up = c2 > 1e-12f ? upL - (2.f / c2) * glm::dot(v2, upL) * v2 : upL;
  // Keep it exactly across the tangent so rounding never tilts the rings.
  up -= glm::dot(up, t1) * t1;
  return SafeNormalize(up, StartUp(t1));
}

// Packs all that the index list depends on into one number: caps in bits 0 and 1, rings from bit
// 2, outline points from bit 34. Eight points, three rings and both caps give (8 << 34) | 12 | 3.
// The value ~0ull stands for no usable layout.
std::uint64_t TopologyOf(std::size_t outlineCount, int rings, bool capStart, bool capEnd) {
  return (static_cast<std::uint64_t>(outlineCount) << 34) |
         (static_cast<std::uint64_t>(rings) << 2) | (capStart ? 1u : 0u) | (capEnd ? 2u : 0u);
}

}  // namespace

// --- Tube ---------------------------------------------------------------------------------------

void SplineTubeMesh::OnCreated() {
  if (!mesh) mesh = Mesh::Create({}, Name() + " tube");
  // Called for its side effect: it adds the updater to a scene that has none yet.
  SplineMeshUpdater::Of(GetScene());
}

void SplineTubeMesh::OnEnabled() { SplineMeshUpdater::Of(GetScene()).Register(*this); }

void SplineTubeMesh::OnDisabled() {
  // Looks the module up without Of(), so that disabling a tube never creates an updater.
  if (auto* updater = GetScene().GetModule<SplineMeshUpdater>()) updater->Unregister(*this);
}

void SplineTubeMesh::SetMesh(std::shared_ptr<Mesh> target) {
  mesh = std::move(target);
  // The new target does not hold our triangles, so the layout is marked unknown and the next build
  // writes them. Clearing built makes AutoUpdate run that build even if the key is unchanged. A
  // null target is replaced by a fresh mesh in Build.
  topology = ~0ull;
  built = false;
}

Spline* SplineTubeMesh::ResolvePath() const {
  // Path wins over a spline on the same object; with neither the result is null, which Build turns
  // into an empty mesh.
  if (Spline* s = Path.Get()) return s;
  return GetComponent<Spline>();
}

SplineTubeMesh::BuildKey SplineTubeMesh::CurrentKey(const Spline* path) const {
  BuildKey key;
  key.PathPtr = path;
  if (path) {
    // ShapeVersion() makes the spline read its points again, so a moved control point shows up
    // here as a new number.
    key.ShapeVersion = path->ShapeVersion();
    // A spline on another object lives in a different local space. Its transform into ours is part
    // of the key, so moving one object against the other causes a rebuild.
    if (&path->Object() != &Object()) {
      const glm::mat4 relative =
          GetTransform().WorldToLocal() * path->GetTransform().LocalToWorld();
      // A tube object shrunk to nothing has no inverse; it shows nothing, so any space will do.
      bool finite = true;
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) finite = finite && std::isfinite(relative[c][r]);
      if (finite) key.Relative = relative;
    }
  }
  key.Sides = CrossSection.Sides;
  key.Radius = CrossSection.Radius;
  key.ScaleX = Extrusion.ScaleX;
  key.ScaleY = Extrusion.ScaleY;
  key.UvTileLength = Extrusion.UvTileLength;
  key.UniformScale = Extrusion.UniformScale;
  key.CapStart = Caps.Start;
  key.CapEnd = Caps.End;
  key.LengthSegments = Extrusion.LengthSegments;
  return key;
}

void SplineTubeMesh::AutoUpdate() {
  if (!AutoRefresh || !IsActiveAndEnabled()) return;
  const Spline* path = ResolvePath();
  const BuildKey key = CurrentKey(path);
  // The profile points are not in the key; without their own comparison an edited outline would go
  // unnoticed.
  if (built && key == lastKey && CrossSection.Profile == lastProfile) return;
  Build(path, key);
}

// Builds whatever AutoRefresh, the enabled state or the key say. The key is stored as well, so the
// next AutoUpdate does not repeat the work.
void SplineTubeMesh::Refresh() {
  const Spline* path = ResolvePath();
  Build(path, CurrentKey(path));
}

// Fills parallel lists of points, outward unit normals and U values. A profile of fewer than three
// points is ignored in favour of a regular polygon with at least three sides. The U list has one
// entry more than the others, for the seam.
void SplineTubeMesh::BuildProfile() {
  outline.clear();
  outlineNormals.clear();
  outlineU.clear();
  const auto& given = CrossSection.Profile;
  if (given.size() >= 3) {
    // Twice the signed area, negative for a clockwise outline. The unit square (0, 0), (1, 0), (1,
    // 1), (0, 1) gives 2.
    float area2 = 0.f;
    for (std::size_t i = 0; i < given.size(); ++i) {
      const glm::vec2& a = given[i];
      const glm::vec2& b = given[(i + 1) % given.size()];
      area2 += a.x * b.y - b.x * a.y;
    }
    // Counter-clockwise (x right, y up) keeps every triangle facing out.
    if (area2 >= 0.f)
      outline.assign(given.begin(), given.end());
    else
      outline.assign(given.rbegin(), given.rend());
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec2 prev = outline[i] - outline[(i + n - 1) % n];
      const glm::vec2 next = outline[(i + 1) % n] - outline[i];
      // (y, -x) turns an edge a quarter clockwise, which is outward on a counter-clockwise
      // outline: a bottom edge (1, 0) gives (0, -1). The edges keep their lengths, so the longer
      // neighbour weighs more at a corner.
      const glm::vec2 outward = glm::vec2(prev.y, -prev.x) + glm::vec2(next.y, -next.x);
      const float len = glm::length(outward);
      outlineNormals.push_back(len > 1e-8f ? outward / len : glm::vec2(1.f, 0.f));
    }
  } else {
    const int sides = std::max(3, CrossSection.Sides);
    for (int j = 0; j < sides; ++j) {
      const float angle =
          2.f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(sides);
      const glm::vec2 dir(std::cos(angle), std::sin(angle));
      outline.push_back(dir * CrossSection.Radius);
      outlineNormals.push_back(dir);
    }
  }
  // U follows the perimeter, so uneven outlines do not smear the texture.
  const std::size_t n = outline.size();
  float perimeter = 0.f;
  outlineU.push_back(0.f);
  for (std::size_t i = 0; i < n; ++i) {
    perimeter += glm::length(outline[(i + 1) % n] - outline[i]);
    outlineU.push_back(perimeter);
  }
  // Four equal edges get 0, 0.25, 0.5, 0.75 and 1.
  for (float& u : outlineU) u = perimeter > 0.f ? u / perimeter : 0.f;
}

void SplineTubeMesh::ShowOnRenderer() {
  MeshRenderer* renderer = Output.Get();
  if (!renderer) renderer = GetComponent<MeshRenderer>();
  if (renderer && renderer->SharedMesh != mesh) renderer->SharedMesh = mesh;
}

void SplineTubeMesh::Build(const Spline* path, const BuildKey& key) {
  if (!mesh) mesh = Mesh::Create({}, Name() + " tube");
  ShowOnRenderer();
  // Recorded before the early return below, so a tube with no usable path is not rebuilt each
  // frame either.
  lastKey = key;
  lastProfile = CrossSection.Profile;
  built = true;
  ++buildCount;
  BuildProfile();

  MeshData& m = mesh->EditData();
  const std::size_t outlineCount = outline.size();
  const float length = path ? path->Length() : 0.f;
  // Nothing to sweep, and a length near zero would spoil the division for V. The vertices and
  // indices are emptied but three submeshes remain.
  if (!path || path->SegmentCount() < 1 || length <= 1e-6f) {
    m.Positions.clear();
    m.Normals.clear();
    m.UVs.clear();
    m.Colors.clear();
    m.Indices.clear();
    m.Submeshes.assign(3, MeshData::Submesh{});
    m.RecalculateBounds();
    // The indices are gone, so the next real build must write them even if its layout equals the
    // previous one.
    topology = ~0ull;
    mesh->MarkVerticesChanged();
    mesh->MarkIndicesChanged();
    return;
  }

  // Eight segments need nine rings. The minimum of two rings keeps rings - 1 from being a zero
  // divisor.
  const int rings = std::max(1, Extrusion.LengthSegments) + 1;
  const std::size_t ringSize = outlineCount + 1;  // a seam vertex closes the texture
  const std::size_t bodyVertices = static_cast<std::size_t>(rings) * ringSize;
  const std::size_t capVertices = outlineCount + 1;
  // Eight outline points and three rings make 27 body vertices; each cap adds 9, so 45 with both.
  const std::size_t vertexCount =
      bodyVertices + (Caps.Start ? capVertices : 0) + (Caps.End ? capVertices : 0);
  m.Positions.resize(vertexCount);
  m.Normals.resize(vertexCount);
  m.UVs.resize(vertexCount);
  m.Colors.clear();

  const float sx = Extrusion.ScaleX;
  const float sy = Extrusion.UniformScale ? Extrusion.ScaleX : Extrusion.ScaleY;
  const glm::mat4& toLocal = key.Relative;
  // The inverse transpose keeps normals perpendicular to the surface when the relative transform
  // scales unevenly.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toLocal)));
  auto place = [&](const glm::vec3& p) { return glm::vec3(toLocal * glm::vec4(p, 1.f)); };
  auto turn = [&](const glm::vec3& n) { return SafeNormalize(normalMatrix * n, n); };

  // Rings, evenly spaced by distance so the texture runs evenly along the tube.
  glm::vec3 previousCenter(0.f), previousTangent(0.f), up(0.f);
  glm::vec3 firstCenter(0.f), firstTangent(0.f), firstRight(0.f), firstUp(0.f);
  glm::vec3 lastCenter(0.f), lastTangent(0.f), lastRight(0.f), lastUp(0.f);
  for (int k = 0; k < rings; ++k) {
    const float distance = length * static_cast<float>(k) / static_cast<float>(rings - 1);
    const float t = path->DistanceToParameter(distance);
    const glm::vec3 center = path->Position(t);
    const glm::vec3 tangent = path->Tangent(t);
    // Each ring takes its up from the one before, so the rings have to be computed in order.
    up = k == 0 ? StartUp(tangent) : CarryUp(previousCenter, previousTangent, up, center, tangent);
    // Tangent +z and up +y give right +x. The triangle winding relies on this handedness.
    const glm::vec3 right = glm::cross(up, tangent);
    // With a tile length V counts tiles, so distance 3 at length 2 gives 1.5; otherwise V runs
    // from 0 to 1 over the tube.
    const float v =
        Extrusion.UvTileLength > 0.f ? distance / Extrusion.UvTileLength : distance / length;
    for (std::size_t j = 0; j <= outlineCount; ++j) {
      // The extra vertex repeats point 0 but has U = 1 where the first has 0. A shared vertex
      // would run the whole texture backwards across the last face.
      const std::size_t o = j % outlineCount;
      const glm::vec2 p = outline[o];
      const glm::vec2 n = outlineNormals[o];
      const std::size_t index = static_cast<std::size_t>(k) * ringSize + j;
      m.Positions[index] = place(center + right * (p.x * sx) + up * (p.y * sy));
      // Normals scale inversely with the outline so stretched tubes still shade right.
      m.Normals[index] = turn(SafeNormalize(right * (n.x / sx) + up * (n.y / sy), right));
      m.UVs[index] = glm::vec2(outlineU[j], v);
    }
    if (k == 0) {
      firstCenter = center;
      firstTangent = tangent;
      firstRight = right;
      firstUp = up;
    }
    lastCenter = center;
    lastTangent = tangent;
    lastRight = right;
    lastUp = up;
    previousCenter = center;
    previousTangent = tangent;
  }

  // Caps: a centre and a rim of their own, with flat normals and planar UVs.
  float extent = 0.f;
  // The farthest outline point lands 0.5 from the texture's middle, so cap UVs stay within 0..1
  // and keep the outline's proportions.
  for (const glm::vec2& p : outline) extent = std::max(extent, glm::length(p));
  const float uvScale = extent > 0.f ? 0.5f / extent : 0.f;
  // Both caps advance this one index, start cap first, each as a centre followed by its rim. The
  // index code below counts on that order.
  std::size_t next = bodyVertices;
  auto writeCap = [&](const glm::vec3& center, const glm::vec3& right, const glm::vec3& upAxis,
                      const glm::vec3& facing) {
    const glm::vec3 normal = turn(facing);
    m.Positions[next] = place(center);
    m.Normals[next] = normal;
    m.UVs[next] = glm::vec2(0.5f);
    ++next;
    for (const glm::vec2& p : outline) {
      m.Positions[next] = place(center + right * (p.x * sx) + upAxis * (p.y * sy));
      m.Normals[next] = normal;
      m.UVs[next] = glm::vec2(0.5f) + p * uvScale;
      ++next;
    }
  };
  if (Caps.Start) writeCap(firstCenter, firstRight, firstUp, -firstTangent);
  if (Caps.End) writeCap(lastCenter, lastRight, lastUp, lastTangent);
  m.RecalculateBounds();
  mesh->MarkVerticesChanged();

  const std::uint64_t wanted = TopologyOf(outlineCount, rings, Caps.Start, Caps.End);
  // When only the shape moved, the existing triangles and submeshes still fit and are not marked
  // as changed.
  if (wanted == topology) return;
  topology = wanted;
  // Triangles are wound so that cross(b - a, c - a) points out of the tube.
  m.Indices.clear();
  m.Indices.reserve(static_cast<std::size_t>(rings - 1) * outlineCount * 6 + 2 * outlineCount * 3);
  for (int k = 0; k + 1 < rings; ++k) {
    for (std::size_t j = 0; j < outlineCount; ++j) {
      const auto a = static_cast<std::uint32_t>(static_cast<std::size_t>(k) * ringSize + j);
      const auto b = static_cast<std::uint32_t>(a + ringSize);
      const std::uint32_t c = a + 1;
      const std::uint32_t d = b + 1;
      // a and c are neighbours on ring k, with b and d ahead of them. At the rightmost point of a
      // tube along +z, c - a points to +y and b - a to +z, and their cross product is +x, outward.
      m.Indices.insert(m.Indices.end(), {a, c, b, c, d, b});
    }
  }
  const auto bodyCount = static_cast<std::uint32_t>(m.Indices.size());
  // The rim runs counter-clockwise seen from ahead of the path, so the end cap takes it in order
  // and the start cap reverses it. The modulo closes the fan, as a cap rim has no seam vertex.
  auto capIndices = [&](std::uint32_t center, bool outwardAlongTangent) {
    const auto rim = center + 1;
    const auto n = static_cast<std::uint32_t>(outlineCount);
    for (std::uint32_t j = 0; j < n; ++j) {
      const std::uint32_t here = rim + j;
      const std::uint32_t there = rim + (j + 1) % n;
      if (outwardAlongTangent)
        m.Indices.insert(m.Indices.end(), {center, here, there});
      else
        m.Indices.insert(m.Indices.end(), {center, there, here});
    }
  };
  // The centre vertex of the next cap. Without a start cap the end cap's vertices follow the body
  // directly, as writeCap laid them out.
  std::uint32_t capStart = static_cast<std::uint32_t>(bodyVertices);
  const std::uint32_t startFirst = bodyCount;
  if (Caps.Start) {
    capIndices(capStart, false);
    capStart += static_cast<std::uint32_t>(capVertices);
  }
  const auto endFirst = static_cast<std::uint32_t>(m.Indices.size());
  if (Caps.End) capIndices(capStart, true);
  const auto total = static_cast<std::uint32_t>(m.Indices.size());
  // Eight points, three rings and both caps give the ranges (0, 96), (96, 24) and (120, 24). A cap
  // that is off gets a count of 0, so the material slots keep their meaning.
  m.Submeshes.assign({MeshData::Submesh{0, bodyCount},
                      MeshData::Submesh{startFirst, endFirst - startFirst},
                      MeshData::Submesh{endFirst, total - endFirst}});
  mesh->MarkIndicesChanged();
}

// --- Updater -----------------------------------------------------------------------------------

SplineMeshUpdater& SplineMeshUpdater::Of(Scene& scene) {
  if (auto* updater = scene.GetModule<SplineMeshUpdater>()) return *updater;
  return scene.AddModule<SplineMeshUpdater>();
}

void SplineMeshUpdater::Register(SplineTubeMesh& tube) {
  // The search keeps a tube from being visited twice. The list holds plain pointers, so a tube
  // must be unregistered before it is destroyed.
  if (std::find(tubes.begin(), tubes.end(), &tube) == tubes.end()) tubes.push_back(&tube);
}

void SplineMeshUpdater::Unregister(SplineTubeMesh& tube) { std::erase(tubes, &tube); }

void SplineMeshUpdater::OnPreRenderPhase() {
  // The list is walked directly, so nothing reached from AutoUpdate may register or unregister a
  // tube.
  for (SplineTubeMesh* tube : tubes) tube->AutoUpdate();
}

}  // namespace sj
