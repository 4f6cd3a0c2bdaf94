/*
 * Builds triangle meshes for simple solids and flat shapes, with normals, bounds and consistent
 * outward winding. The round shapes describe a half outline as profile points, which Revolve
 * sweeps around the Y axis into a vertex grid; Shade then either keeps the smooth result or passes
 * it through Facet. Box, Plane and Quad write their vertices directly. Glove combines the two
 * routes: it deforms a sphere, repairs its normals, turns a cylinder into a cuff and joins both
 * with AppendSubmesh. Nothing is shared between calls, so a shape depends on its arguments alone.
 */
#include "platform/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace sj::primitives {

namespace {

// One point of a revolved profile: radius from the Y axis, height, and the 2D normal
// (outward radial part, vertical part).
struct ProfilePoint {
  float Radius;
  float Height;
  glm::vec2 Normal;
};
using ProfileStrip = std::vector<ProfilePoint>;

// Revolves strips of profile points (listed from the top down around the outside) around +Y.
// Going down the profile and around in +phi winds the triangles outward.
MeshData Revolve(const std::vector<ProfileStrip>& strips, int segments) {
  // Fewer than three segments would enclose no volume, so the count is raised to 3.
  segments = std::max(segments, 3);
  MeshData mesh;
  for (const ProfileStrip& strip : strips) {
    const auto base = static_cast<std::uint32_t>(mesh.Positions.size());
    // Number of bands in the strip. The subtraction is unsigned, so a strip must hold at least one
    // point; the max below keeps a one-point strip from dividing by zero.
    const float count = static_cast<float>(strip.size() - 1);
    for (std::size_t k = 0; k < strip.size(); ++k) {
      const ProfilePoint& p = strip[k];
      // The loop runs to segments inclusive: the last column repeats the first position but
      // carries U = 1 instead of 0, so a texture wraps without running backwards across the last
      // segment. A default sphere of 16 segments and 10 rings gets 11 * 17 = 187 vertices.
      for (int j = 0; j <= segments; ++j) {
        float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        mesh.Positions.push_back({p.Radius * c, p.Height, p.Radius * s});
        mesh.Normals.push_back(glm::normalize(glm::vec3(p.Normal.x * c, p.Normal.y, p.Normal.x * s)));
        mesh.UVs.push_back({static_cast<float>(j) / static_cast<float>(segments),
                            1.f - static_cast<float>(k) / std::max(count, 1.f)});
      }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments) + 1;
    // Each strip indexes only its own vertices. Two strips meeting at the same rim therefore stay
    // unconnected and keep separate normals, which gives a hard edge.
    for (std::uint32_t k = 0; k + 1 < strip.size(); ++k) {
      // A point on the axis collapses its whole row to one position, so one triangle of each cell
      // there would have no area and is left out. Below a top pole only a, c, d remains; above a
      // bottom pole only a, b, c.
      const bool topPole = strip[k].Radius < 1e-6f;
      const bool bottomPole = strip[k + 1].Radius < 1e-6f;
      for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
        std::uint32_t a = base + k * row + j, b = a + 1;
        std::uint32_t d = base + (k + 1) * row + j, c = d + 1;
        if (!topPole) mesh.Indices.insert(mesh.Indices.end(), {a, b, c});
        if (!bottomPole) mesh.Indices.insert(mesh.Indices.end(), {a, c, d});
      }
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

// Quarter circle from the pole down to the equator (top) or from the equator to the pole.
void AddArc(ProfileStrip& strip, float radius, float centerY, int steps, bool top) {
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    float angle = top ? t * glm::half_pi<float>() : glm::half_pi<float>() + t * glm::half_pi<float>();
    float r = std::sin(angle), y = std::cos(angle);
    strip.push_back({radius * r, centerY + radius * y, {r, y}});
  }
}

MeshData Shade(MeshData mesh, Shading shading) {
  return shading == Shading::Faceted ? Facet(mesh) : mesh;
}

// Area-weighted smooth normals where vertices at the same place (the seam column and the poles
// of a revolved shape) share one normal, so deformed shapes show no crease along the seam.
void SmoothNormalsAcrossSeams(MeshData& mesh) {
  const std::size_t count = mesh.Positions.size();
  // For each vertex, the lowest index found at the same position. Normals are summed under that
  // index and later read back by the whole group.
  std::vector<std::uint32_t> canonical(count);
  for (std::size_t i = 0; i < count; ++i) {
    canonical[i] = static_cast<std::uint32_t>(i);
    for (std::size_t j = 0; j < i; ++j) {
      // Only the first vertex of a group is compared against, so groups never chain. The search is
      // still quadratic in the number of distinct positions, which suits small meshes.
      if (canonical[j] != j) continue;
      glm::vec3 d = glm::abs(mesh.Positions[i] - mesh.Positions[j]);
      if (d.x < 1e-6f && d.y < 1e-6f && d.z < 1e-6f) {
        canonical[i] = static_cast<std::uint32_t>(j);
        break;
      }
    }
  }
  std::vector<glm::vec3> sums(count, glm::vec3(0.f));
  for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    auto a = mesh.Indices[i], b = mesh.Indices[i + 1], c = mesh.Indices[i + 2];
    // The cross product is left unnormalised on purpose: its length is twice the triangle's area,
    // so larger triangles weigh more in the sum.
    glm::vec3 n = glm::cross(mesh.Positions[b] - mesh.Positions[a], mesh.Positions[c] - mesh.Positions[a]);
    sums[canonical[a]] += n;
    sums[canonical[b]] += n;
    sums[canonical[c]] += n;
  }
  mesh.Normals.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    glm::vec3 n = sums[canonical[i]];
    // A vertex used by no triangle, or one whose contributions cancel out, gets straight up
    // instead of a division by zero.
    mesh.Normals[i] = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0.f, 1.f, 0.f);
  }
}

}  // namespace

MeshData Facet(const MeshData& smooth) {
  MeshData out;
  // Rounds down to whole triangles: 8 indices give 6, and the two left over are ignored.
  const std::size_t n = smooth.Indices.size() / 3 * 3;
  out.Positions.reserve(n);
  out.Normals.reserve(n);
  // Optional attributes are copied only when they match the vertex count, since the loop below
  // reads them with position indices.
  const bool uvs = smooth.UVs.size() == smooth.Positions.size();
  const bool colors = smooth.Colors.size() == smooth.Positions.size();
  for (std::size_t i = 0; i < n; i += 3) {
    const std::uint32_t idx[3] = {smooth.Indices[i], smooth.Indices[i + 1], smooth.Indices[i + 2]};
    const glm::vec3& a = smooth.Positions[idx[0]];
    glm::vec3 normal = glm::cross(smooth.Positions[idx[1]] - a, smooth.Positions[idx[2]] - a);
    float len = glm::length(normal);
    // A triangle with no area has no direction of its own, so it is given an upward normal rather
    // than NaN.
    normal = len > 1e-12f ? normal / len : glm::vec3(0.f, 1.f, 0.f);
    for (std::uint32_t v : idx) {
      out.Indices.push_back(static_cast<std::uint32_t>(out.Positions.size()));
      out.Positions.push_back(smooth.Positions[v]);
      out.Normals.push_back(normal);
      if (uvs) out.UVs.push_back(smooth.UVs[v]);
      if (colors) out.Colors.push_back(smooth.Colors[v]);
    }
  }
  // Vertices follow the index order, so index ranges stay valid.
  out.Submeshes = smooth.Submeshes;
  out.RecalculateBounds();
  return out;
}

void AppendSubmesh(MeshData& target, const MeshData& part) {
  // Records the triangles already present as a range of their own before adding another. An empty
  // target skips this, so the first part appended to it becomes submesh 0.
  if (target.Submeshes.empty() && !target.Indices.empty())
    target.Submeshes.push_back({0, static_cast<std::uint32_t>(target.Indices.size())});
  // Both offsets must be read before anything is inserted: base shifts the part's indices past the
  // existing vertices, and first marks where its index range starts.
  const auto base = static_cast<std::uint32_t>(target.Positions.size());
  const auto first = static_cast<std::uint32_t>(target.Indices.size());
  auto pad = [](auto& array, std::size_t size, auto value) {
    if (!array.empty() || size == 0) array.resize(size, value);
  };
  // Attributes one side lacks are padded so every array keeps the vertex count.
  const std::size_t oldCount = target.Positions.size();
  if (!part.UVs.empty()) pad(target.UVs, oldCount, glm::vec2(0.f));
  if (!part.Colors.empty()) pad(target.Colors, oldCount, glm::vec4(1.f));
  target.Positions.insert(target.Positions.end(), part.Positions.begin(), part.Positions.end());
  target.Normals.insert(target.Normals.end(), part.Normals.begin(), part.Normals.end());
  if (!target.UVs.empty()) {
    if (part.UVs.empty()) target.UVs.resize(target.Positions.size(), glm::vec2(0.f));
    else target.UVs.insert(target.UVs.end(), part.UVs.begin(), part.UVs.end());
  }
  if (!target.Colors.empty()) {
    if (part.Colors.empty()) target.Colors.resize(target.Positions.size(), glm::vec4(1.f));
    else target.Colors.insert(target.Colors.end(), part.Colors.begin(), part.Colors.end());
  }
  for (std::uint32_t i : part.Indices) target.Indices.push_back(base + i);
  // The whole part becomes one range, even if it had submeshes of its own. For the glove, the mitt
  // has 1188 indices and the cuff 216, so the cuff's range is {1188, 216}.
  target.Submeshes.push_back({first, static_cast<std::uint32_t>(part.Indices.size())});
  target.RecalculateBounds();
}

MeshData Box(const glm::vec3& size) {
  MeshData mesh;
  const glm::vec3 h = size * 0.5f;
  struct Face {
    glm::vec3 n, u, v;  // u x v = n
  };
  const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  // Corners are not shared between faces, because each face needs its own normal: 24 vertices and
  // 36 indices in all.
  for (const Face& f : faces) {
    const auto base = static_cast<std::uint32_t>(mesh.Positions.size());
    // The axes are unit vectors, so multiplying by h picks out the half extent along each. For
    // size (2, 4, 6) the +X face has its centre at (1, 0, 0), u = (0, 2, 0) and v = (0, 0, 3), and
    // its first corner is (1, -2, -3).
    const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
    const glm::vec3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      mesh.Positions.push_back(corners[i]);
      mesh.Normals.push_back(f.n);
      mesh.UVs.push_back(uvs[i]);
    }
    mesh.Indices.insert(mesh.Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh.RecalculateBounds();
  return mesh;
}

MeshData Sphere(float radius, int segments, int rings, Shading shading) {
  // Two rings are the least that give a point between the poles; with one, the profile would lie
  // entirely on the axis.
  rings = std::max(rings, 2);
  ProfileStrip strip;
  for (int i = 0; i <= rings; ++i) {
    float theta = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    float r = std::sin(theta), y = std::cos(theta);
    strip.push_back({radius * r, radius * y, {r, y}});
  }
  return Shade(Revolve({strip}, segments), shading);
}

MeshData Capsule(float radius, float height, int segments, int rings, Shading shading) {
  rings = std::max(rings, 1);
  // Half the length of the straight wall. Radius 0.5 and height 2 give 0.5; a height of 2 * radius
  // or less gives 0 and leaves a sphere.
  const float half = std::max(height * 0.5f - radius, 0.f);
  ProfileStrip strip;
  // The first arc ends on the upper equator and the second starts on the lower one, so the band
  // Revolve makes between those two points is the straight wall. The order must stay top first to
  // keep the winding outward.
  AddArc(strip, radius, half, rings, true);
  AddArc(strip, radius, -half, rings, false);
  return Shade(Revolve({strip}, segments), shading);
}

MeshData Cylinder(float radius, float height, int segments, Shading shading) {
  const float h = height * 0.5f;
  // Top cap, wall and bottom cap are separate strips, so each rim has one ring of vertices with a
  // vertical normal and another with a radial one.
  std::vector<ProfileStrip> strips = {
      {{0.f, h, {0, 1}}, {radius, h, {0, 1}}},
      {{radius, h, {1, 0}}, {radius, -h, {1, 0}}},
      {{radius, -h, {0, -1}}, {0.f, -h, {0, -1}}},
  };
  return Shade(Revolve(strips, segments), shading);
}

MeshData Cone(float radius, float height, int segments, Shading shading) {
  const float h = height * 0.5f;
  // The slope runs along (radius, -height), and (height, radius) is perpendicular to it. Radius
  // 0.5 and height 1 give about (0.89, 0.45). The tip keeps a full ring of vertices, each with its
  // own column's slanted normal.
  glm::vec2 side = glm::normalize(glm::vec2(height, radius));
  std::vector<ProfileStrip> strips = {
      {{0.f, h, side}, {radius, -h, side}},
      {{radius, -h, {0, -1}}, {0.f, -h, {0, -1}}},
  };
  return Shade(Revolve(strips, segments), shading);
}

MeshData Glove(float size, Shading shading) {
  // The mitt: a sphere squashed into a fist, with a thumb pushed out of its side and a flatter
  // palm, all done by moving the sphere's vertices; the cuff is a short tube behind it.
  MeshData mitt = Sphere(0.5f, 18, 12, Shading::Smooth);
  const glm::vec3 thumbDir = glm::normalize(glm::vec3(-0.85f, -0.15f, 0.5f));
  for (std::size_t i = 0; i < mitt.Positions.size(); ++i) {
    glm::vec3 n = mitt.Normals[i];
    // The sphere's normals serve as directions, and the positions are rebuilt from them as an
    // ellipsoid, so the radius passed to Sphere has no effect on the mitt.
    glm::vec3 p = n * glm::vec3(0.46f, 0.42f, 0.5f);
    // A bell-shaped bump by angle from the thumb direction: full push at 0, about 37% at 0.45
    // radians and 2% at 0.9. The clamp keeps rounding from taking acos out of its domain.
    float thumb = std::exp(-std::pow(std::acos(std::clamp(glm::dot(n, thumbDir), -1.f, 1.f)) / 0.45f, 2.f));
    p += n * (0.11f * thumb);
    // Knuckles rounder and a touch fuller at the front, the back tapering toward the wrist.
    p.z *= n.z > 0 ? 1.08f : 0.95f;
    p.y += 0.04f * n.z;
    mitt.Positions[i] = p * size;
  }
  // Must follow the loop, which still reads the sphere's normals as directions; after it they no
  // longer fit the deformed surface.
  SmoothNormalsAcrossSeams(mitt);

  MeshData cuff = Cylinder(0.3f * size, 0.22f * size, 18, Shading::Smooth);
  for (std::size_t i = 0; i < cuff.Positions.size(); ++i) {
    // Stand the tube along Z behind the mitt: (x, y, z) -> (x, z, -y).
    glm::vec3 p = cuff.Positions[i], n = cuff.Normals[i];
    // The mapping is a pure rotation, so the winding survives. The cuff spans z from -0.58 to
    // -0.36 times size and reaches into the mitt, which hides the joint.
    cuff.Positions[i] = glm::vec3(p.x, p.z, -p.y) + glm::vec3(0.f, -0.02f, -0.47f) * size;
    cuff.Normals[i] = glm::vec3(n.x, n.z, -n.y);
  }
  MeshData glove;
  AppendSubmesh(glove, mitt);
  AppendSubmesh(glove, cuff);
  // Shading comes last, on the joined mesh, because the smoothing needs shared vertices and Facet
  // keeps the submesh ranges.
  return Shade(glove, shading);
}

MeshData Plane(const glm::vec2& size, int subdivisions) {
  const int n = std::max(subdivisions, 1);
  MeshData mesh;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      float u = static_cast<float>(i) / static_cast<float>(n);
      float v = static_cast<float>(j) / static_cast<float>(n);
      mesh.Positions.push_back({(u - 0.5f) * size.x, 0.f, (v - 0.5f) * size.y});
      mesh.Normals.push_back({0.f, 1.f, 0.f});
      mesh.UVs.push_back({u, v});
    }
  }
  const auto row = static_cast<std::uint32_t>(n + 1);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
      // b lies one step along +Z from a, and d one step along +X, so a, b, c turns with its cross
      // product up. With one subdivision and the default size, the four corners lie at +-5.
      std::uint32_t a = i * row + j, b = a + 1, d = a + row, c = d + 1;
      mesh.Indices.insert(mesh.Indices.end(), {a, b, c, a, c, d});
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

MeshData Quad(const glm::vec2& size) {
  MeshData mesh;
  const glm::vec2 h = size * 0.5f;
  // Going up the left side first makes the cross product point to -Z, matching the normals.
  mesh.Positions = {{-h.x, -h.y, 0.f}, {-h.x, h.y, 0.f}, {h.x, h.y, 0.f}, {h.x, -h.y, 0.f}};
  mesh.Normals.assign(4, glm::vec3(0.f, 0.f, -1.f));
  mesh.UVs = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
  mesh.Indices = {0, 1, 2, 0, 2, 3};
  mesh.RecalculateBounds();
  return mesh;
}

}  // namespace sj::primitives
